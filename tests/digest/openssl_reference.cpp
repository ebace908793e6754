/*
 * Gives tests reference MD5 and SHA-256 digests from OpenSSL. One helper runs EVP_Digest with the
 * chosen algorithm and writes the result through a digit table the caller picks: uppercase for MD5
 * and lowercase for SHA-256.
 */
#include <openssl/evp.h>

#include <stdexcept>

#include "tests/digest/md5_reference.h"
#include "tests/digest/sha256_reference.h"

namespace {

// digits must hold 16 characters. Each byte becomes two of them, high nibble first, so MD5's 16
// bytes give 32 characters.
std::string OpenSslHex(const std::string& bytes, const EVP_MD* algorithm, const char* digits) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, algorithm, nullptr))
        throw std::runtime_error("OpenSSL's digest failed");
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0xF];
    }
    return hex;
}

}  // namespace

std::string ReferenceMd5Hex(const std::string& bytes) {
    return OpenSslHex(bytes, EVP_md5(), "0123456789ABCDEF");
}

std::string ReferenceSha256Hex(const std::string& bytes) {
    return OpenSslHex(bytes, EVP_sha256(), "0123456789abcdef");
}
