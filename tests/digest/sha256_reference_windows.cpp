/*
 * Computes SHA-256 with the Windows CryptoAPI and returns it as lowercase hex. One provider
 * context is kept in a function-local static. Each call creates, feeds, reads and destroys its own
 * hash object, and raises std::runtime_error if any step fails.
 */
#include <windows.h>
#include <wincrypt.h>

#include <stdexcept>

#include "tests/digest/sha256_reference.h"

std::string ReferenceSha256Hex(const std::string& bytes) {
    // The base providers have no SHA-256; the AES one has. Acquired once: acquiring costs far
    // more than hashing a short message.
    static const HCRYPTPROV provider = [] {
        HCRYPTPROV p = 0;
        if (!::CryptAcquireContextW(&p, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
            throw std::runtime_error("no cryptographic provider with SHA-256");
        return p;
    }();
    HCRYPTHASH hash = 0;
    BYTE digest[32] = {};
    // Passed in as the buffer's size, and written back as the number of bytes of hash returned.
    DWORD length = sizeof digest;
    // The && chain stops at the first failing call, so later steps never run on a hash that was
    // not created.
    const bool done = ::CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash) &&
                      ::CryptHashData(hash, reinterpret_cast<const BYTE*>(bytes.data()),
                                      static_cast<DWORD>(bytes.size()), 0) &&
                      ::CryptGetHashParam(hash, HP_HASHVAL, digest, &length, 0);
    // The hash is destroyed whenever it was created, even if a later step failed, before any
    // throw.
    if (hash != 0)
        ::CryptDestroyHash(hash);
    if (!done)
        throw std::runtime_error("no SHA-256 from the system");
    std::string hex;
    for (BYTE b : digest) {
        hex += "0123456789abcdef"[b >> 4];
        hex += "0123456789abcdef"[b & 15];
    }
    return hex;
}
