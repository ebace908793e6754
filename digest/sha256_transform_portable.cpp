// The portable transform. The eight working words are renamed from round to round rather than
// moved, and the message schedule is kept as a ring of sixteen words, so that compilers keep
// everything in registers where the target has enough of them.
#include "digest/sha256_constants.h"
#include "digest/sha256_transform.h"

namespace {

using u32 = std::uint32_t;

inline u32 Rotr(u32 x, int n) {
    return x >> n | x << (32 - n);
}
inline u32 BigSigma0(u32 x) {
    return Rotr(x, 2) ^ Rotr(x, 13) ^ Rotr(x, 22);
}
inline u32 BigSigma1(u32 x) {
    return Rotr(x, 6) ^ Rotr(x, 11) ^ Rotr(x, 25);
}
inline u32 SmallSigma0(u32 x) {
    return Rotr(x, 7) ^ Rotr(x, 18) ^ x >> 3;
}
inline u32 SmallSigma1(u32 x) {
    return Rotr(x, 17) ^ Rotr(x, 19) ^ x >> 10;
}
// Ch(e, f, g) and Maj(a, b, c) in forms with one operation fewer than the standard's.
inline u32 Ch(u32 e, u32 f, u32 g) {
    return g ^ (e & (f ^ g));
}
inline u32 Maj(u32 a, u32 b, u32 c) {
    return (a & b) | (c & (a | b));
}

inline u32 BigEndianWord(const std::uint8_t* p) {
    return u32{p[0]} << 24 | u32{p[1]} << 16 | u32{p[2]} << 8 | u32{p[3]};
}

// One round: d and h receive the new values; the caller's renaming does the rest.
inline void Round(u32 a, u32 b, u32 c, u32& d, u32 e, u32 f, u32 g, u32& h, u32 kw) {
    const u32 t1 = h + BigSigma1(e) + Ch(e, f, g) + kw;
    d += t1;
    h = t1 + BigSigma0(a) + Maj(a, b, c);
}

void Block(TSha256State& state, const std::uint8_t* block) {
    u32 w[16];
    for (int t = 0; t < 16; ++t)
        w[t] = BigEndianWord(block + 4 * t);
    u32 a = state.H[0], b = state.H[1], c = state.H[2], d = state.H[3];
    u32 e = state.H[4], f = state.H[5], g = state.H[6], h = state.H[7];

    // Eight rounds with the names turned one place each round, so that after eight the names
    // stand where they started.
#define VARROW_SHA256_EIGHT(base, W)                                       \
    Round(a, b, c, d, e, f, g, h, kSha256RoundConstants[base + 0] + W(0)); \
    Round(h, a, b, c, d, e, f, g, kSha256RoundConstants[base + 1] + W(1)); \
    Round(g, h, a, b, c, d, e, f, kSha256RoundConstants[base + 2] + W(2)); \
    Round(f, g, h, a, b, c, d, e, kSha256RoundConstants[base + 3] + W(3)); \
    Round(e, f, g, h, a, b, c, d, kSha256RoundConstants[base + 4] + W(4)); \
    Round(d, e, f, g, h, a, b, c, kSha256RoundConstants[base + 5] + W(5)); \
    Round(c, d, e, f, g, h, a, b, kSha256RoundConstants[base + 6] + W(6)); \
    Round(b, c, d, e, f, g, h, a, kSha256RoundConstants[base + 7] + W(7));

    // Rounds 0 to 15 take the message words as they are; later ones extend the schedule in
    // place: W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16], indices taken mod 16.
    for (int base = 0; base < 16; base += 8) {
#define VARROW_SHA256_GIVEN(i) w[base + i]
        VARROW_SHA256_EIGHT(base, VARROW_SHA256_GIVEN)
#undef VARROW_SHA256_GIVEN
    }
#pragma GCC unroll 8
    for (int base = 16; base < 64; base += 8) {
#define VARROW_SHA256_EXTENDED(i)                                                         \
    (w[(base + i) & 15] += SmallSigma1(w[(base + i - 2) & 15]) + w[(base + i - 7) & 15] + \
                           SmallSigma0(w[(base + i - 15) & 15]))
        VARROW_SHA256_EIGHT(base, VARROW_SHA256_EXTENDED)
#undef VARROW_SHA256_EXTENDED
    }
#undef VARROW_SHA256_EIGHT

    state.H[0] += a;
    state.H[1] += b;
    state.H[2] += c;
    state.H[3] += d;
    state.H[4] += e;
    state.H[5] += f;
    state.H[6] += g;
    state.H[7] += h;
}

}  // namespace

void Sha256BlocksPortable(TSha256State& state, const std::uint8_t* blocks, std::size_t count) {
    for (std::size_t n = 0; n < count; ++n)
        Block(state, blocks + 64 * n);
}
