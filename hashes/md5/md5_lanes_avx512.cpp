// MD5 of 16 messages at once, one per 32-bit lane of a 512-bit register: vpternlogd computes every
// round's function in one instruction and vprold rotates in one. Each block's message words are
// turned from lane order (16 words of one message per register) into word order (word k of all
// 16 messages per register) with 64 shuffles, a sixth of the steps' work. Only these functions are
// built for AVX-512; the program runs on processors without it and chooses this at run time.
#include "hashes/md5/md5_lanes.h"
#include "hashes/md5/md5_steps.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#include "hashes/lanes/lane_block_words.h"

#define VARROW_AVX512_LANES __attribute__((target("avx512f")))

namespace {

// The truth tables of the round functions of b, c and d, as in md5_transform_avx512.cpp.
constexpr int kF = 0xCA;
constexpr int kG = 0xE4;
constexpr int kH = 0x96;
constexpr int kI = 0x39;

// a := b + ((a + X[k] + T[i] + f(b, c, d)) <<< s); the word and constant go in while f waits for b.
// The sum that does not wait for b is held as computed: GCC would otherwise regroup the additions
// and put one more of them between f and the rotation, on the chain that every step waits on (a
// fifth longer here). b goes first into vpternlogd, which waits a cycle less for its first operand.
template <int Function, int S>
VARROW_AVX512_LANES inline void Step(__m512i& a, __m512i b, __m512i c, __m512i d, __m512i word,
                                     std::uint32_t constant) {
    a = _mm512_add_epi32(a, _mm512_add_epi32(word, _mm512_set1_epi32(static_cast<int>(constant))));
    __asm__("" : "+v"(a));
    a = _mm512_add_epi32(a, _mm512_ternarylogic_epi32(b, c, d, Function));
    a = _mm512_add_epi32(b, _mm512_rol_epi32(a, S));
}

}  // namespace

VARROW_AVX512_LANES void Md5LanesAvx512(TLaneWords<4>& lanes, const std::uint8_t* const* blocks,
                                        std::size_t count) {
    __m512i a = _mm512_loadu_si512(lanes.word[0]);
    __m512i b = _mm512_loadu_si512(lanes.word[1]);
    __m512i c = _mm512_loadu_si512(lanes.word[2]);
    __m512i d = _mm512_loadu_si512(lanes.word[3]);
    for (std::size_t n = 0; n < count; ++n) {
        __m512i w[16];
        LaneBlockWords16(w, blocks, 64 * n);
        const __m512i a0 = a, b0 = b, c0 = c, d0 = d;

#define VARROW_LANES_STEP(fn, a, b, c, d, j, t, s) Step<k##fn, s>(a, b, c, d, w[j], t);
        VARROW_MD5_STEPS(VARROW_LANES_STEP)
#undef VARROW_LANES_STEP

        a = _mm512_add_epi32(a, a0);
        b = _mm512_add_epi32(b, b0);
        c = _mm512_add_epi32(c, c0);
        d = _mm512_add_epi32(d, d0);
    }
    _mm512_storeu_si512(lanes.word[0], a);
    _mm512_storeu_si512(lanes.word[1], b);
    _mm512_storeu_si512(lanes.word[2], c);
    _mm512_storeu_si512(lanes.word[3], d);
}

#else

#include "hashes/lanes/lane_algorithms.h"

// Never chosen where the processor is not x86.
void Md5LanesAvx512(TLaneWords<4>& lanes, const std::uint8_t* const* blocks, std::size_t count) {
    LanesOneByOne<TMd5LaneAlgorithm>(lanes, blocks, count);
}

#endif
