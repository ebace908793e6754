#pragma once
// MD5 in the lanes of vectors whose instructions offer plain logic and shifts but neither a
// three-input logic function nor a rotate (SSE2, AVX2), written once for every width in GCC's
// vector extensions. A kernel includes this after its own `#pragma GCC target`, which the
// template takes as its own, so that each width is built for its extension alone; the standard
// headers come before that pragma, so that nothing of theirs is built for the extension.
// Everything here has internal linkage, so that no two kernels share an instance.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hashes/lanes/lane_words.h"
#include "hashes/md5/md5_steps.h"

namespace {

template <int S, class V>
inline V Rotl(V x) {
    return (x << S) | (x >> (32 - S));
}

// The round functions in the forms of md5_scalar_steps.h, b being the newest word. Those steps
// take 32-bit words and add in another order, with no hold on the sum (see below), so the lanes
// have their own.
template <class V>
inline V F(V b, V c, V d) {
    return d ^ (b & (c ^ d));
}
template <class V>
inline V G(V b, V c, V d) {
    return (c & ~d) + (b & d);
}
template <class V>
inline V H(V b, V c, V d) {
    return b ^ c ^ d;
}
template <class V>
inline V I(V b, V c, V d) {
    return c ^ (b | ~d);
}

// The lanes of V (a GCC vector of 32-bit words) as LanesFunction says; words(w, blocks, offset)
// sets w[k] to word k of the block at blocks[i] + offset in lane i.
template <class V, class Words>
inline void Md5PlainLanes(TLaneWords<4>& lanes, const std::uint8_t* const* blocks,
                          std::size_t count, Words words) {
    V a, b, c, d;
    std::memcpy(&a, lanes.word[0], sizeof a);
    std::memcpy(&b, lanes.word[1], sizeof b);
    std::memcpy(&c, lanes.word[2], sizeof c);
    std::memcpy(&d, lanes.word[3], sizeof d);
    for (std::size_t n = 0; n < count; ++n) {
        V w[16];
        words(w, blocks, 64 * n);
        const V a0 = a, b0 = b, c0 = c, d0 = d;

// The sum that does not wait for b is held as computed, as in md5_lanes_avx512.cpp.
#define VARROW_LANES_STEP(fn, a, b, c, d, k, t, s) \
    a += w[k] + std::uint32_t{t};                  \
    __asm__("" : "+x"(a));                         \
    a += fn(b, c, d);                              \
    a = b + Rotl<s>(a);
        VARROW_MD5_STEPS(VARROW_LANES_STEP)
#undef VARROW_LANES_STEP

        a += a0;
        b += b0;
        c += c0;
        d += d0;
    }
    std::memcpy(lanes.word[0], &a, sizeof a);
    std::memcpy(lanes.word[1], &b, sizeof b);
    std::memcpy(lanes.word[2], &c, sizeof c);
    std::memcpy(lanes.word[3], &d, sizeof d);
}

}  // namespace
