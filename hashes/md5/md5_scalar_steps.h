#pragma once
// MD5's steps in general registers, written so that compilers keep each step's dependency chain
// short: the message word and constant (xt) are added before the round function's result is
// known, G's two halves are added rather than ORed so that the half without the newest word goes
// early, and H's XOR of the two older words does not wait for the newest. In each step b is the
// word the previous step produced; c and d are older.
#include <cstdint>

inline std::uint32_t Md5Rotl(std::uint32_t x, int s) {
    return x << s | x >> (32 - s);
}

// F: (b and c) or (not b and d).
inline void Md5StepF(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                     std::uint32_t xt, int s) {
    a += xt;
    a += d ^ (b & (c ^ d));
    a = b + Md5Rotl(a, s);
}
// G: (b and d) or (c and not d); the terms never share a bit, so their sum is their union.
inline void Md5StepG(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                     std::uint32_t xt, int s) {
    a += xt + (c & ~d);
    a += b & d;
    a = b + Md5Rotl(a, s);
}
inline void Md5StepH(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                     std::uint32_t xt, int s) {
    a += xt;
    a += b ^ (c ^ d);
    a = b + Md5Rotl(a, s);
}
// I: c xor (b or not d).
inline void Md5StepI(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                     std::uint32_t xt, int s) {
    a += xt;
    a += c ^ (b | ~d);
    a = b + Md5Rotl(a, s);
}
