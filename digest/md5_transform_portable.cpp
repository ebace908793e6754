// The portable transform, written so that compilers keep each step's dependency chain short:
// the message word and constant are added before the round function's result is known, G's
// two halves are added rather than ORed so that the half without the newest word goes early,
// and H's XOR of the two older words does not wait for the newest.
#include "digest/md5_steps.h"
#include "digest/md5_transform.h"

namespace {

using u32 = std::uint32_t;

inline u32 Rotl(u32 x, int s) {
    return x << s | x >> (32 - s);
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
#define VARROW_PORTABLE_STEP(f, a, b, c, d, k, t, s) \
    Step##f(a, b, c, d, Md5MessageWord(x, k) + t, s);
    VARROW_MD5_STEPS(VARROW_PORTABLE_STEP)
#undef VARROW_PORTABLE_STEP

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
