// MD5 of 8 messages at once, one per 32-bit lane of a 256-bit register, for processors with AVX2
// but without AVX-512: the round functions take two or three instructions and a rotate three.
// Each block's message words are turned from lane order into word order with 48 shuffles. Only
// these functions are built for AVX2; the program chooses this at run time.
#include "digest/md5_lanes.h"
#include "digest/md5_steps.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#include "digest/lane_block_words.h"

#define VARROW_AVX2_LANES __attribute__((target("avx2")))

namespace {

template <int S>
VARROW_AVX2_LANES inline __m256i Rotl(__m256i x) {
    return _mm256_or_si256(_mm256_slli_epi32(x, S), _mm256_srli_epi32(x, 32 - S));
}

// The round functions in the forms of md5_transform_portable.cpp, b being the newest word.
VARROW_AVX2_LANES inline __m256i F(__m256i b, __m256i c, __m256i d) {
    return _mm256_xor_si256(d, _mm256_and_si256(b, _mm256_xor_si256(c, d)));
}
VARROW_AVX2_LANES inline __m256i G(__m256i b, __m256i c, __m256i d) {
    return _mm256_add_epi32(_mm256_andnot_si256(d, c), _mm256_and_si256(b, d));
}
VARROW_AVX2_LANES inline __m256i H(__m256i b, __m256i c, __m256i d) {
    return _mm256_xor_si256(b, _mm256_xor_si256(c, d));
}
VARROW_AVX2_LANES inline __m256i I(__m256i b, __m256i c, __m256i d) {
    return _mm256_xor_si256(c, _mm256_or_si256(b, _mm256_xor_si256(d, _mm256_set1_epi32(-1))));
}

}  // namespace

VARROW_AVX2_LANES void Md5LanesAvx2(TLaneWords<4>& lanes, const std::uint8_t* const* blocks,
                                    std::size_t count) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.word[0]));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.word[1]));
    __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.word[2]));
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.word[3]));
    for (std::size_t n = 0; n < count; ++n) {
        __m256i w[16];
        LaneBlockWords8(w, blocks, 64 * n, 0);
        LaneBlockWords8(w, blocks, 64 * n, 8);
        const __m256i a0 = a, b0 = b, c0 = c, d0 = d;

// The sum that does not wait for b is held as computed, as in md5_lanes_avx512.cpp.
#define VARROW_LANES_STEP(fn, a, b, c, d, k, t, s)                                           \
    a = _mm256_add_epi32(a, _mm256_add_epi32(w[k], _mm256_set1_epi32(static_cast<int>(t)))); \
    __asm__("" : "+x"(a));                                                                   \
    a = _mm256_add_epi32(a, fn(b, c, d));                                                    \
    a = _mm256_add_epi32(b, Rotl<s>(a));
        VARROW_MD5_STEPS(VARROW_LANES_STEP)
#undef VARROW_LANES_STEP

        a = _mm256_add_epi32(a, a0);
        b = _mm256_add_epi32(b, b0);
        c = _mm256_add_epi32(c, c0);
        d = _mm256_add_epi32(d, d0);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes.word[0]), a);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes.word[1]), b);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes.word[2]), c);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes.word[3]), d);
}

#else

#include "digest/lane_algorithms.h"

void Md5LanesAvx2(TLaneWords<4>& lanes, const std::uint8_t* const* blocks, std::size_t count) {
    LanesOneByOne<TMd5LaneAlgorithm>(lanes, blocks, count);
}

#endif
