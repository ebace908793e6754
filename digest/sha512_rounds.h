#pragma once
// SHA-512's functions and round (FIPS 180-4 sections 4.1.3 and 6.4.2), for every form of the
// transform: each compiles them for its own target, so that a processor with BMI2 rotates with
// rorx.
#include <cstdint>

namespace sha512 {

using u64 = std::uint64_t;

inline u64 Rotr(u64 x, int n) {
    return x >> n | x << (64 - n);
}
inline u64 BigSigma0(u64 x) {
    return Rotr(x, 28) ^ Rotr(x, 34) ^ Rotr(x, 39);
}
inline u64 BigSigma1(u64 x) {
    return Rotr(x, 14) ^ Rotr(x, 18) ^ Rotr(x, 41);
}
inline u64 SmallSigma0(u64 x) {
    return Rotr(x, 1) ^ Rotr(x, 8) ^ x >> 7;
}
inline u64 SmallSigma1(u64 x) {
    return Rotr(x, 19) ^ Rotr(x, 61) ^ x >> 6;
}
// Ch(e, f, g) and Maj(a, b, c) in forms with one operation fewer than the standard's.
inline u64 Ch(u64 e, u64 f, u64 g) {
    return g ^ (e & (f ^ g));
}
inline u64 Maj(u64 a, u64 b, u64 c) {
    return (a & b) | (c & (a | b));
}

inline u64 BigEndianWord(const std::uint8_t* p) {
    u64 x = 0;
    for (int i = 0; i < 8; ++i)
        x = x << 8 | p[i];
    return x;
}

// One round, kw being the round's constant plus its message word: d and h receive the new values;
// the caller's renaming does the rest.
inline void Round(u64 a, u64 b, u64 c, u64& d, u64 e, u64 f, u64 g, u64& h, u64 kw) {
    const u64 t1 = h + BigSigma1(e) + Ch(e, f, g) + kw;
    d += t1;
    h = t1 + BigSigma0(a) + Maj(a, b, c);
}

}  // namespace sha512

// Eight rounds with the names turned one place each round, so that after eight the names stand
// where they started; KW(i) gives round base + i's constant plus message word.
#define VARROW_SHA512_EIGHT(KW)                   \
    sha512::Round(a, b, c, d, e, f, g, h, KW(0)); \
    sha512::Round(h, a, b, c, d, e, f, g, KW(1)); \
    sha512::Round(g, h, a, b, c, d, e, f, KW(2)); \
    sha512::Round(f, g, h, a, b, c, d, e, KW(3)); \
    sha512::Round(e, f, g, h, a, b, c, d, KW(4)); \
    sha512::Round(d, e, f, g, h, a, b, c, KW(5)); \
    sha512::Round(c, d, e, f, g, h, a, b, KW(6)); \
    sha512::Round(b, c, d, e, f, g, h, a, KW(7));
