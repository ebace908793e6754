// The portable transform, written so that compilers keep each step's dependency chain short:
// the message word and constant are added before the round function's result is known, G's
// two halves are added rather than ORed so that the half without the newest word goes early,
// and H's XOR of the two older words does not wait for the newest.
#include <cstring>

#include "digest/md5_transform.h"

namespace {

using u32 = std::uint32_t;

inline u32 Rotl(u32 x, int s) {
    return x << s | x >> (32 - s);
}

inline u32 Word(const std::uint8_t* block, int k) {
    const std::uint8_t* p = block + 4 * k;
    return u32{p[0]} | u32{p[1]} << 8 | u32{p[2]} << 16 | u32{p[3]} << 24;
}

// In each step b is the word the previous step produced; c and d are older.
// F: (b and c) or (not b and d).
inline void StepF(u32& a, u32 b, u32 c, u32 d, u32 xt, int s) {
    a += xt;
    a += d ^ (b & (c ^ d));
    a = b + Rotl(a, s);
}
// G: (b and d) or (c and not d); the terms never share a bit, so their sum is their union.
inline void StepG(u32& a, u32 b, u32 c, u32 d, u32 xt, int s) {
    a += xt + (c & ~d);
    a += b & d;
    a = b + Rotl(a, s);
}
inline void StepH(u32& a, u32 b, u32 c, u32 d, u32 xt, int s) {
    a += xt;
    a += b ^ (c ^ d);
    a = b + Rotl(a, s);
}
// I: c xor (b or not d).
inline void StepI(u32& a, u32 b, u32 c, u32 d, u32 xt, int s) {
    a += xt;
    a += c ^ (b | ~d);
    a = b + Rotl(a, s);
}

void Block(u32& A, u32& B, u32& C, u32& D, const std::uint8_t* x) {
    u32 a = A, b = B, c = C, d = D;
    StepF(a, b, c, d, Word(x, 0) + 0xD76AA478, 7);
    StepF(d, a, b, c, Word(x, 1) + 0xE8C7B756, 12);
    StepF(c, d, a, b, Word(x, 2) + 0x242070DB, 17);
    StepF(b, c, d, a, Word(x, 3) + 0xC1BDCEEE, 22);
    StepF(a, b, c, d, Word(x, 4) + 0xF57C0FAF, 7);
    StepF(d, a, b, c, Word(x, 5) + 0x4787C62A, 12);
    StepF(c, d, a, b, Word(x, 6) + 0xA8304613, 17);
    StepF(b, c, d, a, Word(x, 7) + 0xFD469501, 22);
    StepF(a, b, c, d, Word(x, 8) + 0x698098D8, 7);
    StepF(d, a, b, c, Word(x, 9) + 0x8B44F7AF, 12);
    StepF(c, d, a, b, Word(x, 10) + 0xFFFF5BB1, 17);
    StepF(b, c, d, a, Word(x, 11) + 0x895CD7BE, 22);
    StepF(a, b, c, d, Word(x, 12) + 0x6B901122, 7);
    StepF(d, a, b, c, Word(x, 13) + 0xFD987193, 12);
    StepF(c, d, a, b, Word(x, 14) + 0xA679438E, 17);
    StepF(b, c, d, a, Word(x, 15) + 0x49B40821, 22);

    StepG(a, b, c, d, Word(x, 1) + 0xF61E2562, 5);
    StepG(d, a, b, c, Word(x, 6) + 0xC040B340, 9);
    StepG(c, d, a, b, Word(x, 11) + 0x265E5A51, 14);
    StepG(b, c, d, a, Word(x, 0) + 0xE9B6C7AA, 20);
    StepG(a, b, c, d, Word(x, 5) + 0xD62F105D, 5);
    StepG(d, a, b, c, Word(x, 10) + 0x02441453, 9);
    StepG(c, d, a, b, Word(x, 15) + 0xD8A1E681, 14);
    StepG(b, c, d, a, Word(x, 4) + 0xE7D3FBC8, 20);
    StepG(a, b, c, d, Word(x, 9) + 0x21E1CDE6, 5);
    StepG(d, a, b, c, Word(x, 14) + 0xC33707D6, 9);
    StepG(c, d, a, b, Word(x, 3) + 0xF4D50D87, 14);
    StepG(b, c, d, a, Word(x, 8) + 0x455A14ED, 20);
    StepG(a, b, c, d, Word(x, 13) + 0xA9E3E905, 5);
    StepG(d, a, b, c, Word(x, 2) + 0xFCEFA3F8, 9);
    StepG(c, d, a, b, Word(x, 7) + 0x676F02D9, 14);
    StepG(b, c, d, a, Word(x, 12) + 0x8D2A4C8A, 20);

    StepH(a, b, c, d, Word(x, 5) + 0xFFFA3942, 4);
    StepH(d, a, b, c, Word(x, 8) + 0x8771F681, 11);
    StepH(c, d, a, b, Word(x, 11) + 0x6D9D6122, 16);
    StepH(b, c, d, a, Word(x, 14) + 0xFDE5380C, 23);
    StepH(a, b, c, d, Word(x, 1) + 0xA4BEEA44, 4);
    StepH(d, a, b, c, Word(x, 4) + 0x4BDECFA9, 11);
    StepH(c, d, a, b, Word(x, 7) + 0xF6BB4B60, 16);
    StepH(b, c, d, a, Word(x, 10) + 0xBEBFBC70, 23);
    StepH(a, b, c, d, Word(x, 13) + 0x289B7EC6, 4);
    StepH(d, a, b, c, Word(x, 0) + 0xEAA127FA, 11);
    StepH(c, d, a, b, Word(x, 3) + 0xD4EF3085, 16);
    StepH(b, c, d, a, Word(x, 6) + 0x04881D05, 23);
    StepH(a, b, c, d, Word(x, 9) + 0xD9D4D039, 4);
    StepH(d, a, b, c, Word(x, 12) + 0xE6DB99E5, 11);
    StepH(c, d, a, b, Word(x, 15) + 0x1FA27CF8, 16);
    StepH(b, c, d, a, Word(x, 2) + 0xC4AC5665, 23);

    StepI(a, b, c, d, Word(x, 0) + 0xF4292244, 6);
    StepI(d, a, b, c, Word(x, 7) + 0x432AFF97, 10);
    StepI(c, d, a, b, Word(x, 14) + 0xAB9423A7, 15);
    StepI(b, c, d, a, Word(x, 5) + 0xFC93A039, 21);
    StepI(a, b, c, d, Word(x, 12) + 0x655B59C3, 6);
    StepI(d, a, b, c, Word(x, 3) + 0x8F0CCC92, 10);
    StepI(c, d, a, b, Word(x, 10) + 0xFFEFF47D, 15);
    StepI(b, c, d, a, Word(x, 1) + 0x85845DD1, 21);
    StepI(a, b, c, d, Word(x, 8) + 0x6FA87E4F, 6);
    StepI(d, a, b, c, Word(x, 15) + 0xFE2CE6E0, 10);
    StepI(c, d, a, b, Word(x, 6) + 0xA3014314, 15);
    StepI(b, c, d, a, Word(x, 13) + 0x4E0811A1, 21);
    StepI(a, b, c, d, Word(x, 4) + 0xF7537E82, 6);
    StepI(d, a, b, c, Word(x, 11) + 0xBD3AF235, 10);
    StepI(c, d, a, b, Word(x, 2) + 0x2AD7D2BB, 15);
    StepI(b, c, d, a, Word(x, 9) + 0xEB86D391, 21);

    A += a;
    B += b;
    C += c;
    D += d;
}

}  // namespace

void Md5BlocksPortable(TDigest& state, const std::uint8_t* blocks, std::size_t count) {
    // The chaining words stay in registers from block to block.
    u32 a = state.A, b = state.B, c = state.C, d = state.D;
    for (std::size_t n = 0; n < count; ++n)
        Block(a, b, c, d, blocks + 64 * n);
    state = {a, b, c, d};
}
