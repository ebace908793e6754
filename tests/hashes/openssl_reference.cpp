/*
 * Computes reference hex digests for the tests with OpenSSL's one-shot EVP_Digest, and CRC-32 with
 * zlib, apart from the program's own hash code. Each entry point hands the whole string to one
 * helper, which spells every digest byte as two digits from the alphabet the caller passes. That
 * is why ReferenceMd5Hex gives upper case while ReferenceHex gives lower case for every algorithm.
 */
#include <openssl/evp.h>
#include <zlib.h>

#include <cstdio>
#include <stdexcept>

#include "tests/hashes/digest_reference.h"
#include "tests/hashes/md5_reference.h"
#include "tests/hashes/sha256_reference.h"

namespace {

// digits must hold 16 characters; each byte gives its high nibble then its low one, so 0xA5
// becomes "A5" or "a5".
std::string OpenSslHex(const std::string& bytes, const EVP_MD* algorithm, const char* digits) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A zero return is failure; on success length says how many bytes of digest are filled, 16 for
    // MD5 and 64 for SHA-512.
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

std::string ReferenceHex(TDigestAlgorithm algorithm, const std::string& bytes) {
    constexpr const char* kLower = "0123456789abcdef";
    switch (algorithm) {
        case TDigestAlgorithm::Md5:
            return OpenSslHex(bytes, EVP_md5(), kLower);
        case TDigestAlgorithm::Sha1:
            return OpenSslHex(bytes, EVP_sha1(), kLower);
        case TDigestAlgorithm::Sha256:
            return OpenSslHex(bytes, EVP_sha256(), kLower);
        case TDigestAlgorithm::Sha512:
            return OpenSslHex(bytes, EVP_sha512(), kLower);
        // crc32(0, nullptr, 0) gives the starting value, and %08lx keeps leading zeros, so the
        // empty message yields "00000000".
        case TDigestAlgorithm::Crc32: {
            // zlib takes at most 4 GiB per call; nothing here is that long.
            const uLong crc =
                crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                      static_cast<uInt>(bytes.size()));
            char hex[9];
            std::snprintf(hex, sizeof hex, "%08lx", crc);
            return hex;
        }
    }
    // Reached only for an enumerator the switch does not list.
    throw std::logic_error("no reference for this algorithm");
}
