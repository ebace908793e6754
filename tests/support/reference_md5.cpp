/*
 * Computes MD5 through the Windows CryptoAPI, so tests have a digest that does not come from the
 * program's own code. A failure is reported to the running gtest test rather than thrown, and the
 * digest is still turned into 32 hex characters.
 */
#include "tests/support/reference_md5.h"

#include <windows.h>
#include <wincrypt.h>

#include <gtest/gtest.h>

std::string ReferenceMd5Hex(const std::string& bytes) {
    // Acquired once for the whole program: acquiring costs far more than hashing a small file.
    static const HCRYPTPROV provider = [] {
        // CRYPT_VERIFYCONTEXT asks for a provider with no key container, which is enough for
        // hashing alone.
        HCRYPTPROV p = 0;
        if (!::CryptAcquireContextW(&p, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
            ADD_FAILURE() << "no cryptographic provider: " << ::GetLastError();
        return p;
    }();
    HCRYPTHASH hash = 0;
    BYTE digest[16] = {};
    DWORD length = sizeof digest;
    const bool done = ::CryptCreateHash(provider, CALG_MD5, 0, 0, &hash) &&
                      ::CryptHashData(hash, reinterpret_cast<const BYTE*>(bytes.data()),
                                      static_cast<DWORD>(bytes.size()), 0) &&
                      ::CryptGetHashParam(hash, HP_HASHVAL, digest, &length, 0);
    if (!done)
        ADD_FAILURE() << "no MD5 from the system: " << ::GetLastError();
    if (hash != 0)
        ::CryptDestroyHash(hash);
    std::string hex;
    // Each of the 16 bytes gives two digits, high nibble first: 0x3c becomes "3c".
    for (BYTE b : digest) {
        hex += "0123456789abcdef"[b >> 4];
        hex += "0123456789abcdef"[b & 15];
    }
    return hex;
}
