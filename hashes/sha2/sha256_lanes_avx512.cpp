// SHA-256 of 16 messages at once, one per 32-bit lane of a 512-bit register. Vector instructions
// here take about two cycles each but issue several per cycle, so the rounds are written for the
// shortest chain from one round's e to the next: everything that does not wait for e (h, d, the
// round constant and the message word) is summed beforehand, Ch takes one vpternlogd and Sigma1
// one after three vprord, and e' = (d + h + K + W + Ch) + Sigma1 is three instructions deep. The
// new a comes from e' rather than beside it: a' = (Maj + (e' - d)) + Sigma0, so that it waits for
// Sigma0, the longest part, last. The message schedule, a few rounds ahead, waits for nothing and
// fills the gaps between the rounds. Each block's message words are turned from lane order into
// word order with 64 shuffles, as the MD5 lanes do. Only these functions are built for AVX-512; the
// program runs on processors without it and chooses this at run time.
#include "hashes/lanes/lane_block_words.h"
#include "hashes/sha2/sha256_lane_constants.h"
#include "hashes/sha2/sha256_lanes.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#define VARROW_AVX512_LANES __attribute__((target("avx512f")))
// The rounds must be inlined into the block loop for the working words and the schedule to stay
// in registers.
#define VARROW_AVX512_INLINE __attribute__((target("avx512f"), always_inline)) inline

namespace {

// vpternlogd's truth tables of its three operands x, y, z.
constexpr int kXor3 = 0x96;
constexpr int kChoose = 0xCA;  // x ? y : z, which is Ch(x, y, z)
constexpr int kMajority = 0xE8;

VARROW_AVX512_INLINE __m512i Add(__m512i x, __m512i y) {
    return _mm512_add_epi32(x, y);
}

// x as computed here: GCC would otherwise regroup a sum of several terms its own way, which
// puts the term that comes last (Sigma1 of e) deep into the chain rather than at its end.
VARROW_AVX512_INLINE __m512i Held(__m512i x) {
    __asm__("" : "+v"(x));
    return x;
}

// vpternlogd waits a cycle longer for its second and third operands than for its first (timed
// here), so the rotation that GCC computes last goes first.
template <int A, int B, int C>
VARROW_AVX512_INLINE __m512i XorOfRotations(__m512i x) {
    return _mm512_ternarylogic_epi32(_mm512_ror_epi32(x, A), _mm512_ror_epi32(x, B),
                                     _mm512_ror_epi32(x, C), kXor3);
}
template <int A, int B, int S>
VARROW_AVX512_INLINE __m512i XorOfRotationsAndShift(__m512i x) {
    return _mm512_ternarylogic_epi32(_mm512_ror_epi32(x, A), _mm512_ror_epi32(x, B),
                                     _mm512_srli_epi32(x, S), kXor3);
}

// Message words are big-endian: bytes 0 and 2 of x rotated left by 8 bits, 1 and 3 of x rotated
// right (vpshufb on 512 bits would need AVX-512BW).
VARROW_AVX512_INLINE __m512i ByteSwapped(__m512i x) {
    return _mm512_ternarylogic_epi32(_mm512_set1_epi32(0x00FF00FF), _mm512_rol_epi32(x, 8),
                                     _mm512_ror_epi32(x, 8), kChoose);
}

// w[k] := word k of the block at p[i] + offset in lane i, for the 16 lanes, bytes reversed within
// each word (message words are big-endian).
VARROW_AVX512_INLINE void LoadWords(__m512i* w, const std::uint8_t* const* p, std::size_t offset) {
    LaneBlockWords16(w, p, offset);
#pragma GCC unroll 16
    for (int k = 0; k < 16; ++k)
        w[k] = ByteSwapped(w[k]);
}

// One round, kw being its round constant plus its message word: d and h receive the new e and a;
// the caller's renaming does the rest.
VARROW_AVX512_INLINE void Round(__m512i a, __m512i b, __m512i c, __m512i& d, __m512i e, __m512i f,
                                __m512i g, __m512i& h, __m512i kw) {
    const __m512i known = Held(Add(d, Add(h, kw)));
    const __m512i e1 = Add(Held(Add(known, _mm512_ternarylogic_epi32(e, f, g, kChoose))),
                           XorOfRotations<6, 11, 25>(e));
    const __m512i t1 = Held(_mm512_sub_epi32(e1, d));
    h = Add(Held(Add(_mm512_ternarylogic_epi32(a, b, c, kMajority), t1)),
            XorOfRotations<2, 13, 22>(a));
    d = e1;
}

// W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16] in the ring w, indices taken mod 16, adding
// s1 of the newest word last.
VARROW_AVX512_INLINE void Extend(__m512i* w, int t) {
    __m512i& x = w[t & 15];
    x = Add(Add(Add(x, w[(t - 7) & 15]), XorOfRotationsAndShift<7, 18, 3>(w[(t - 15) & 15])),
            XorOfRotationsAndShift<17, 19, 10>(w[(t - 2) & 15]));
}

// How many rounds ahead of its use each word of the schedule is extended (timed here: 2 to 8
// differ little, all beat extending each word just before its round).
constexpr int kScheduleLead = 4;

// Round t on the working words v, k being the rows of kSha256LaneConstants. Rather than being
// moved, the words are renamed: round t takes v[(j - t) mod 8] as word j (a being word 0), so that
// after eight rounds the names stand where they started.
VARROW_AVX512_INLINE void Step(__m512i* v, __m512i* w, const std::uint32_t* k, int t) {
    const __m512i kw = Add(w[t & 15], _mm512_load_si512(k + kMostLanes * t));
    if (t + kScheduleLead >= 16 && t + kScheduleLead < 64)
        Extend(w, t + kScheduleLead);
    const auto word = [&](int j) -> __m512i& { return v[(j - t) & 7]; };
    Round(word(0), word(1), word(2), word(3), word(4), word(5), word(6), word(7), kw);
}

}  // namespace

VARROW_AVX512_LANES void Sha256LanesAvx512(TLaneWords<8>& lanes, const std::uint8_t* const* blocks,
                                           std::size_t count) {
    __m512i v[8];
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j)
        v[j] = _mm512_loadu_si512(lanes.word[j]);
    for (std::size_t n = 0; n < count; ++n) {
        // Through a pointer the compiler cannot see through, so that each round's constants are
        // added from memory rather than built in a register first (and not hoisted out of the
        // loop into spills).
        const std::uint32_t* k = kSha256LaneConstants.word[0];
        __asm__("" : "+r"(k));
        __m512i w[16], before[8];
        LoadWords(w, blocks, 64 * n);
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j)
            before[j] = v[j];
#pragma GCC unroll 64
        for (int t = 0; t < 64; ++t)
            Step(v, w, k, t);
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j)
            v[j] = Add(v[j], before[j]);
    }
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j)
        _mm512_storeu_si512(lanes.word[j], v[j]);
}

#else

#include "hashes/lanes/lane_algorithms.h"

// Never chosen where the processor is not x86.
void Sha256LanesAvx512(TLaneWords<8>& lanes, const std::uint8_t* const* blocks, std::size_t count) {
    LanesOneByOne<TSha256LaneAlgorithm>(lanes, blocks, count);
}

#endif
