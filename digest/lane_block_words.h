#pragma once
// The message words of one block of each lane, turned from lane order (the words of one message
// per register, as they lie in memory) into word order (word k of every lane per register), as
// the lane transforms take them. Words come as loaded, lowest byte first. x86 only; each function
// is built for its extension alone, for transforms that the program chooses at run time.
#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

// GCC's own AVX-512 intrinsics fill their unused source operand with _mm512_undefined_epi32(),
// which its uninitialised-use analysis reports, the more so under the sanitizers' options.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// w[k] := word k of the block at p[i] + offset in lane i, for the 16 lanes: 16 loads and 64
// shuffles.
__attribute__((target("avx512f"), always_inline)) inline void LaneBlockWords16(
    __m512i* w, const std::uint8_t* const* p, std::size_t offset) {
    __m512i r[16], t[16];
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
        r[i] = _mm512_loadu_si512(p[i] + offset);
// Within each 128-bit quarter q: t pairs words of lanes 2j and 2j+1, then r[4g+m] holds word
// 4q+m of lanes 4g to 4g+3.
#pragma GCC unroll 16
    for (int i = 0; i < 16; i += 2) {
        t[i] = _mm512_unpacklo_epi32(r[i], r[i + 1]);
        t[i + 1] = _mm512_unpackhi_epi32(r[i], r[i + 1]);
    }
#pragma GCC unroll 16
    for (int i = 0; i < 16; i += 4) {
        r[i] = _mm512_unpacklo_epi64(t[i], t[i + 2]);
        r[i + 1] = _mm512_unpackhi_epi64(t[i], t[i + 2]);
        r[i + 2] = _mm512_unpacklo_epi64(t[i + 1], t[i + 3]);
        r[i + 3] = _mm512_unpackhi_epi64(t[i + 1], t[i + 3]);
    }
// Word 4q+m of all lanes: quarter q of r[m], r[4+m], r[8+m] and r[12+m], in that order.
#pragma GCC unroll 16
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

// w[base + k] := word base + k of the block at p[i] + offset in lane i, for the 8 lanes and
// k < 8: 8 loads and 24 shuffles, so a block takes two calls.
__attribute__((target("avx2"), always_inline)) inline void LaneBlockWords8(
    __m256i* w, const std::uint8_t* const* p, std::size_t offset, int base) {
    __m256i r[8], t[8];
#pragma GCC unroll 16
    for (int i = 0; i < 8; ++i)
        r[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p[i] + offset + 4 * base));
// Within each 128-bit half h, r[4g+m] comes to hold word 4h+m of lanes 4g to 4g+3.
#pragma GCC unroll 16
    for (int i = 0; i < 8; i += 2) {
        t[i] = _mm256_unpacklo_epi32(r[i], r[i + 1]);
        t[i + 1] = _mm256_unpackhi_epi32(r[i], r[i + 1]);
    }
#pragma GCC unroll 16
    for (int i = 0; i < 8; i += 4) {
        r[i] = _mm256_unpacklo_epi64(t[i], t[i + 2]);
        r[i + 1] = _mm256_unpackhi_epi64(t[i], t[i + 2]);
        r[i + 2] = _mm256_unpacklo_epi64(t[i + 1], t[i + 3]);
        r[i + 3] = _mm256_unpackhi_epi64(t[i + 1], t[i + 3]);
    }
#pragma GCC unroll 16
    for (int m = 0; m < 4; ++m) {
        w[base + m] = _mm256_permute2x128_si256(r[m], r[4 + m], 0x20);
        w[base + 4 + m] = _mm256_permute2x128_si256(r[m], r[4 + m], 0x31);
    }
}

#endif
