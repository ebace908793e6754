// MD5 of 4 messages at once, one per 32-bit lane of a 128-bit register, in SSE2 alone. Every MD5
// step waits on the one before, so a vector of lanes goes no faster than one step's chain of
// latencies, however wide it is; and where a 256-bit instruction is split into two 128-bit
// halves (Zen 1), a step of 8 lanes in AVX2 takes about 1.4 times as long as a step of 4 lanes
// here. A core that holds 4 files or fewer then does better with these. The program runs SSE2
// everywhere; timing still decides.
#include "digest/md5_lanes.h"
#include "digest/md5_steps.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#include "digest/lane_block_words.h"

#define VARROW_SSE2_LANES __attribute__((target("sse2")))

namespace {

template <int S>
VARROW_SSE2_LANES inline __m128i Rotl(__m128i x) {
    return _mm_or_si128(_mm_slli_epi32(x, S), _mm_srli_epi32(x, 32 - S));
}

// The round functions in the forms of md5_transform_portable.cpp, b being the newest word.
VARROW_SSE2_LANES inline __m128i F(__m128i b, __m128i c, __m128i d) {
    return _mm_xor_si128(d, _mm_and_si128(b, _mm_xor_si128(c, d)));
}
VARROW_SSE2_LANES inline __m128i G(__m128i b, __m128i c, __m128i d) {
    return _mm_add_epi32(_mm_andnot_si128(d, c), _mm_and_si128(b, d));
}
VARROW_SSE2_LANES inline __m128i H(__m128i b, __m128i c, __m128i d) {
    return _mm_xor_si128(b, _mm_xor_si128(c, d));
}
VARROW_SSE2_LANES inline __m128i I(__m128i b, __m128i c, __m128i d) {
    return _mm_xor_si128(c, _mm_or_si128(b, _mm_xor_si128(d, _mm_set1_epi32(-1))));
}

}  // namespace

VARROW_SSE2_LANES void Md5LanesSse2(TLaneWords<4>& lanes, const std::uint8_t* const* blocks,
                                    std::size_t count) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes.word[0]));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes.word[1]));
    __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes.word[2]));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes.word[3]));
    for (std::size_t n = 0; n < count; ++n) {
        __m128i w[16];
        LaneBlockWords4(w, blocks, 64 * n);
        const __m128i a0 = a, b0 = b, c0 = c, d0 = d;

// The sum that does not wait for b is held as computed, as in md5_lanes_avx512.cpp.
#define VARROW_LANES_STEP(fn, a, b, c, d, k, t, s)                                     \
    a = _mm_add_epi32(a, _mm_add_epi32(w[k], _mm_set1_epi32(static_cast<int>(t)))); \
    __asm__("" : "+x"(a));                                                             \
    a = _mm_add_epi32(a, fn(b, c, d));                                                 \
    a = _mm_add_epi32(b, Rotl<s>(a));
        VARROW_MD5_STEPS(VARROW_LANES_STEP)
#undef VARROW_LANES_STEP

        a = _mm_add_epi32(a, a0);
        b = _mm_add_epi32(b, b0);
        c = _mm_add_epi32(c, c0);
        d = _mm_add_epi32(d, d0);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.word[0]), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.word[1]), b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.word[2]), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.word[3]), d);
}

#else

#include "digest/lane_algorithms.h"

// Never chosen where the processor is not x86.
void Md5LanesSse2(TLaneWords<4>& lanes, const std::uint8_t* const* blocks, std::size_t count) {
    LanesOneByOne<TMd5LaneAlgorithm>(lanes, blocks, count);
}

#endif
