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
// shuffles, four lanes at a time so that fewer registers are live at once.
__attribute__((target("avx512f"), always_inline)) inline void LaneBlockWords16(
    __m512i* w, const std::uint8_t* const* p, std::size_t offset) {
    // r[4g+m] comes to hold, in each 128-bit quarter q, word 4q+m of lanes 4g to 4g+3.
    __m512i r[16];
#pragma GCC unroll 4
    for (int g = 0; g < 16; g += 4) {
        const __m512i l0 = _mm512_loadu_si512(p[g] + offset);
        const __m512i l1 = _mm512_loadu_si512(p[g + 1] + offset);
        const __m512i l2 = _mm512_loadu_si512(p[g + 2] + offset);
        const __m512i l3 = _mm512_loadu_si512(p[g + 3] + offset);
        // Words of lanes g and g+1 paired, then of g+2 and g+3.
        const __m512i t0 = _mm512_unpacklo_epi32(l0, l1);
        const __m512i t1 = _mm512_unpackhi_epi32(l0, l1);
        const __m512i t2 = _mm512_unpacklo_epi32(l2, l3);
        const __m512i t3 = _mm512_unpackhi_epi32(l2, l3);
        r[g] = _mm512_unpacklo_epi64(t0, t2);
        r[g + 1] = _mm512_unpackhi_epi64(t0, t2);
        r[g + 2] = _mm512_unpacklo_epi64(t1, t3);
        r[g + 3] = _mm512_unpackhi_epi64(t1, t3);
    }
    // Word 4q+m of all lanes: quarter q of r[m], r[4+m], r[8+m] and r[12+m], in that order.
#pragma GCC unroll 4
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
    // r[4g+m] comes to hold, in each 128-bit half h, word base + 4h + m of lanes 4g to 4g+3.
    __m256i r[8];
#pragma GCC unroll 2
    for (int g = 0; g < 8; g += 4) {
        const std::uint8_t* const* lanes = p + g;
        const std::size_t at = offset + 4 * static_cast<std::size_t>(base);
        const __m256i l0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes[0] + at));
        const __m256i l1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes[1] + at));
        const __m256i l2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes[2] + at));
        const __m256i l3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes[3] + at));
        const __m256i t0 = _mm256_unpacklo_epi32(l0, l1);
        const __m256i t1 = _mm256_unpackhi_epi32(l0, l1);
        const __m256i t2 = _mm256_unpacklo_epi32(l2, l3);
        const __m256i t3 = _mm256_unpackhi_epi32(l2, l3);
        r[g] = _mm256_unpacklo_epi64(t0, t2);
        r[g + 1] = _mm256_unpackhi_epi64(t0, t2);
        r[g + 2] = _mm256_unpacklo_epi64(t1, t3);
        r[g + 3] = _mm256_unpackhi_epi64(t1, t3);
    }
#pragma GCC unroll 4
    for (int m = 0; m < 4; ++m) {
        w[base + m] = _mm256_permute2x128_si256(r[m], r[4 + m], 0x20);
        w[base + 4 + m] = _mm256_permute2x128_si256(r[m], r[4 + m], 0x31);
    }
}

// w[k] := word k of the block at p[i] + offset in lane i, for the 4 lanes: 16 loads and 32
// shuffles, a 4 by 4 transposition for each quarter of the block.
__attribute__((target("sse2"), always_inline)) inline void LaneBlockWords4(
    __m128i* w, const std::uint8_t* const* p, std::size_t offset) {
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        const std::size_t at = offset + 16 * static_cast<std::size_t>(q);
        const __m128i l0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p[0] + at));
        const __m128i l1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p[1] + at));
        const __m128i l2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p[2] + at));
        const __m128i l3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p[3] + at));
        const __m128i t0 = _mm_unpacklo_epi32(l0, l1);
        const __m128i t1 = _mm_unpackhi_epi32(l0, l1);
        const __m128i t2 = _mm_unpacklo_epi32(l2, l3);
        const __m128i t3 = _mm_unpackhi_epi32(l2, l3);
        w[4 * q] = _mm_unpacklo_epi64(t0, t2);
        w[4 * q + 1] = _mm_unpackhi_epi64(t0, t2);
        w[4 * q + 2] = _mm_unpacklo_epi64(t1, t3);
        w[4 * q + 3] = _mm_unpackhi_epi64(t1, t3);
    }
}

#endif
