// The portable transform: the steps of md5_scalar_steps.h, block after block.
#include "hashes/md5/md5_scalar_steps.h"
#include "hashes/md5/md5_steps.h"
#include "hashes/md5/md5_transform.h"

namespace {

using u32 = std::uint32_t;

void Block(u32& A, u32& B, u32& C, u32& D, const std::uint8_t* x) {
    u32 a = A, b = B, c = C, d = D;
#define VARROW_PORTABLE_STEP(f, a, b, c, d, k, t, s) \
    Md5Step##f(a, b, c, d, Md5MessageWord(x, k) + t, s);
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
