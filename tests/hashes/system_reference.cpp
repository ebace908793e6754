// The references in the Windows build: the system's cryptographic provider.
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <stdexcept>

#include "tests/hashes/digest_reference.h"
#include "tests/hashes/md5_reference.h"
#include "tests/hashes/sha256_reference.h"

namespace {

// Hashes the whole string in one CryptHashData call and spells each byte as two digits from the
// given 16-character alphabet, as the OpenSSL helper does.
std::string SystemDigestHex(const std::string& bytes, ALG_ID algorithm, const char* digits) {
    // The base providers have no SHA-256 or SHA-512; the AES one has them all. Acquired once:
    // acquiring costs far more than hashing a short message.
    static const HCRYPTPROV provider = [] {
        HCRYPTPROV p = 0;
        // CRYPT_VERIFYCONTEXT asks for a provider without a stored key container, which is all
        // hashing needs. An exception thrown from a static's initializer leaves it uninitialized,
        // so the next call tries to acquire again.
        if (!::CryptAcquireContextW(&p, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
            throw std::runtime_error("no cryptographic provider with SHA-256");
        return p;
    }();
    HCRYPTHASH hash = 0;
    // 64 bytes fits SHA-512, the longest digest asked for; length goes in as the buffer's size and
    // comes back as the digest's size, for example 16 for MD5.
    BYTE digest[64] = {};
    DWORD length = sizeof digest;
    // The && chain stops at the first failing call; the handle is destroyed whenever creation
    // produced one, whether or not the later calls succeeded.
    const bool done = ::CryptCreateHash(provider, algorithm, 0, 0, &hash) &&
                      ::CryptHashData(hash, reinterpret_cast<const BYTE*>(bytes.data()),
                                      static_cast<DWORD>(bytes.size()), 0) &&
                      ::CryptGetHashParam(hash, HP_HASHVAL, digest, &length, 0);
    if (hash != 0)
        ::CryptDestroyHash(hash);
    if (!done)
        throw std::runtime_error("no digest from the system's provider");
    std::string hex;
    for (DWORD i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        // & 15 keeps the low nibble: byte 0x3c gives '3' then 'c'.
        hex += digits[digest[i] & 15];
    }
    return hex;
}

}  // namespace

// Upper case, matching the MD5 test's expected strings.
std::string ReferenceMd5Hex(const std::string& bytes) {
    return SystemDigestHex(bytes, CALG_MD5, "0123456789ABCDEF");
}

std::string ReferenceSha256Hex(const std::string& bytes) {
    return SystemDigestHex(bytes, CALG_SHA_256, "0123456789abcdef");
}

std::string ReferenceHex(TDigestAlgorithm algorithm, const std::string& bytes) {
    constexpr const char* kLower = "0123456789abcdef";
    switch (algorithm) {
        case TDigestAlgorithm::Md5:
            return SystemDigestHex(bytes, CALG_MD5, kLower);
        case TDigestAlgorithm::Sha1:
            return SystemDigestHex(bytes, CALG_SHA1, kLower);
        case TDigestAlgorithm::Sha256:
            return SystemDigestHex(bytes, CALG_SHA_256, kLower);
        case TDigestAlgorithm::Sha512:
            return SystemDigestHex(bytes, CALG_SHA_512, kLower);
        case TDigestAlgorithm::Crc32: {
            // ntdll's, as the system's own components use it; not declared in the SDK headers.
            using RtlComputeCrc32Function = DWORD(WINAPI*)(DWORD, const BYTE*, INT);
            // Looked up once; if the lookup fails the pointer stays null, and every CRC request
            // then throws.
            static const auto rtlComputeCrc32 =
                reinterpret_cast<RtlComputeCrc32Function>(reinterpret_cast<void*>(
                    ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlComputeCrc32")));
            if (!rtlComputeCrc32)
                throw std::runtime_error("no RtlComputeCrc32 in ntdll");
            // Starts from 0 over the whole message, the same starting value zlib's crc32(0,
            // nullptr, 0) gives in the native build.
            const DWORD crc = rtlComputeCrc32(0, reinterpret_cast<const BYTE*>(bytes.data()),
                                              static_cast<INT>(bytes.size()));
            char hex[9];
            std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc));
            return hex;
        }
    }
    // Reached only for an enumerator the switch does not list.
    throw std::logic_error("no reference for this algorithm");
}
