/*
 * Hex forms of digests: 128-bit digests through their four words, any byte sequence through its
 * bytes, with each byte written high digit first.
 */
#include "hashes/Hash.h"

// Each word gives its bytes lowest first, so A = 0x000000AB starts the text with "AB000000". The
// shift by 8 per byte brings the next byte down.
std::string THash128::DigestToHex(const TDigest& digest) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(32);
    for (std::uint32_t word : {digest.A, digest.B, digest.C, digest.D}) {
        for (int i = 0; i < 4; ++i, word >>= 8) {
            hex += kDigits[word >> 4 & 0xF];
            hex += kDigits[word & 0xF];
        }
    }
    return hex;
}

std::string THash::BytesToLowerHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

// Lays out the byte form, then shares BytesToLowerHex's digits. The order is the same as
// DigestToHex.
std::string THash128::DigestToLowerHex(const TDigest& digest) {
    std::uint8_t bytes[16];
    const std::uint32_t words[] = {digest.A, digest.B, digest.C, digest.D};
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<std::uint8_t>(words[i / 4] >> (8 * (i % 4)));
    return BytesToLowerHex(bytes);
}
