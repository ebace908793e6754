/*
 * Computes MD5 over a byte string with OpenSSL's one-shot EVP_Digest and writes it as uppercase
 * hex, high nibble first. A failed digest raises std::runtime_error.
 */
#include <openssl/evp.h>

#include <stdexcept>

#include "tests/digest/md5_reference.h"

std::string ReferenceMd5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr))
        throw std::runtime_error("OpenSSL's MD5 failed");
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0xF];
    }
    return hex;
}
