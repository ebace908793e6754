// MD5 of 16 messages at once, one per 32-bit lane of a 512-bit register: vpternlogd computes every
// round's function in one instruction and vprold rotates in one. Each block's message words are
// turned from lane order (16 words of one message per register) into word order (word k of all
// 16 messages per register) with 64 shuffles, a sixth of the steps' work. Only these functions are
// built for AVX-512; the program runs on processors without it and chooses this at run time.
#include "digest/md5_lanes.h"
#include "digest/md5_steps.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

// GCC's own AVX-512 intrinsics fill their unused source operand with _mm512_undefined_epi32(),
// which its uninitialised-use analysis reports under the sanitizers' options.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#define VARROW_AVX512_LANES __attribute__((target("avx512f")))

namespace {

// The truth tables of the round functions of b, c and d, as in md5_transform_avx512.cpp.
constexpr int kF = 0xCA;
constexpr int kG = 0xE4;
constexpr int kH = 0x96;
constexpr int kI = 0x39;

// w[k] := word k of the block at p[i] in lane i, for the 16 lanes.
VARROW_AVX512_LANES inline void LoadWords(__m512i* w, const std::uint8_t* const* p,
                                          std::size_t offset) {
    __m512i r[16], t[16];
    for (int i = 0; i < 16; ++i)
        r[i] = _mm512_loadu_si512(p[i] + offset);
    // Within each 128-bit quarter q: t pairs words of lanes 2j and 2j+1, then r[4g+m] holds word
    // 4q+m of lanes 4g to 4g+3.
    for (int i = 0; i < 16; i += 2) {
        t[i] = _mm512_unpacklo_epi32(r[i], r[i + 1]);
        t[i + 1] = _mm512_unpackhi_epi32(r[i], r[i + 1]);
    }
    for (int i = 0; i < 16; i += 4) {
        r[i] = _mm512_unpacklo_epi64(t[i], t[i + 2]);
        r[i + 1] = _mm512_unpackhi_epi64(t[i], t[i + 2]);
        r[i + 2] = _mm512_unpacklo_epi64(t[i + 1], t[i + 3]);
        r[i + 3] = _mm512_unpackhi_epi64(t[i + 1], t[i + 3]);
    }
    // Word 4q+m of all lanes: quarter q of r[m], r[4+m], r[8+m] and r[12+m], in that order.
    for (int m = 0; m < 4; ++m) {
        const __m512i x0 = _mm512_shuffle_i32x4(r[m], r[4 + m], 0x44);
        const __m512i x1 = _mm512_shuffle_i32x4(r[m], r[4 + m], 0xEE);
        const __m512i y0 = _mm512_shuffle_i32x4(r[8 + m], r[12 + m], 0x44);
        const __m512i y1 = _mm512_shuffle_i32x4(r[8 + m], r[12 + m], 0xEE);
        w[m] = _mm512_shuffle_i32x4(x0, y0, 0x88);
        w[4 + m] = _mm512_shuffle_i32x4(x0, y0, 0xDD);
        w[8 + m] = _mm512_shuffle_i32x4(x1, y1, 0x88);
        w[12 + m] = _mm512_shuffle_i32x4(x1, y1, 0xDD);
    }
}

// a := b + ((a + X[k] + T[i] + f(b, c, d)) <<< s); the word and constant go in while f waits for b.
template <int Function, int S>
VARROW_AVX512_LANES inline void Step(__m512i& a, __m512i b, __m512i c, __m512i d, __m512i word,
                                     std::uint32_t constant) {
    a = _mm512_add_epi32(a, _mm512_add_epi32(word, _mm512_set1_epi32(static_cast<int>(constant))));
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
        LoadWords(w, blocks, 64 * n);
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

#include "digest/lane_algorithms.h"

// Never chosen where the processor is not x86.
void Md5LanesAvx512(TLaneWords<4>& lanes, const std::uint8_t* const* blocks, std::size_t count) {
    LanesOneByOne<TMd5LaneAlgorithm>(lanes, blocks, count);
}

#endif
