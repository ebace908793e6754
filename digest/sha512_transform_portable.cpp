// The portable transform, in the form of SHA-256's: renamed working words and a ring of sixteen
// schedule words.
#include "digest/sha512_constants.h"
#include "digest/sha512_rounds.h"
#include "digest/sha512_transform.h"

namespace {

using sha512::u64;

void Block(TSha512State& state, const std::uint8_t* block) {
    u64 w[16];
    for (int t = 0; t < 16; ++t)
        w[t] = sha512::BigEndianWord(block + 8 * t);
    u64 a = state.H[0], b = state.H[1], c = state.H[2], d = state.H[3];
    u64 e = state.H[4], f = state.H[5], g = state.H[6], h = state.H[7];

    for (int base = 0; base < 16; base += 8) {
#define VARROW_SHA512_GIVEN(i) (kSha512RoundConstants[base + i] + w[base + i])
        VARROW_SHA512_EIGHT(VARROW_SHA512_GIVEN)
#undef VARROW_SHA512_GIVEN
    }
    // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16], indices taken mod 16.
#pragma GCC unroll 8
    for (int base = 16; base < 80; base += 8) {
#define VARROW_SHA512_EXTENDED(i)                                                                  \
    (kSha512RoundConstants[base + i] +                                                             \
     (w[(base + i) & 15] += sha512::SmallSigma1(w[(base + i - 2) & 15]) + w[(base + i - 7) & 15] + \
                            sha512::SmallSigma0(w[(base + i - 15) & 15])))
        VARROW_SHA512_EIGHT(VARROW_SHA512_EXTENDED)
#undef VARROW_SHA512_EXTENDED
    }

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

void Sha512BlocksPortable(TSha512State& state, const std::uint8_t* blocks, std::size_t count) {
    for (std::size_t n = 0; n < count; ++n)
        Block(state, blocks + 128 * n);
}
