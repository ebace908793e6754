// SHA-1 of 8 messages at once, one per 32-bit lane of a 256-bit register, for processors with
// AVX2 but without AVX-512: a rotate takes three instructions and the round functions two to
// four. As in the 16-lane form, a round's new word waits on the one before only through a's
// rotation and an add. Only these functions are built for AVX2; the program chooses this at run
// time.
#include "hashes/sha1/sha1_lanes.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#include <utility>

#include "hashes/lanes/lane_block_words.h"

#define VARROW_AVX2_LANES __attribute__((target("avx2")))

namespace {

constexpr std::uint32_t kConstant[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

template <int S>
VARROW_AVX2_LANES inline __m256i Rotl(__m256i x) {
    // By one place as x + x, since many processors add on more ports than they shift.
    const __m256i up = S == 1 ? _mm256_add_epi32(x, x) : _mm256_slli_epi32(x, S);
    return _mm256_or_si256(up, _mm256_srli_epi32(x, 32 - S));
}

// The round functions of FIPS 180-4 section 4.1.1 for rounds T to T + 19, Ch and Maj in forms
// with one operation fewer.
template <int T>
VARROW_AVX2_LANES inline __m256i Function(__m256i b, __m256i c, __m256i d) {
    if constexpr (T < 20)
        return _mm256_xor_si256(d, _mm256_and_si256(b, _mm256_xor_si256(c, d)));
    else if constexpr (T >= 40 && T < 60)
        return _mm256_or_si256(_mm256_and_si256(b, c), _mm256_and_si256(d, _mm256_or_si256(b, c)));
    else
        return _mm256_xor_si256(_mm256_xor_si256(b, c), d);
}

// x as it stands, so that GCC keeps a round's sum in the order given (see sha1_lanes_avx512.cpp).
VARROW_AVX2_LANES inline __m256i Settled(__m256i x) {
    asm("" : "+x"(x));
    return x;
}

// Round T, with the renaming and the schedule's ring of sha1_lanes_avx512.cpp.
template <int T>
VARROW_AVX2_LANES inline void Round(__m256i* v, __m256i* w) {
    __m256i& a = v[(5 - T % 5) % 5];
    __m256i& b = v[(6 - T % 5) % 5];
    __m256i& c = v[(7 - T % 5) % 5];
    __m256i& d = v[(8 - T % 5) % 5];
    __m256i& e = v[(9 - T % 5) % 5];
    if constexpr (T >= 16) {
        const __m256i older =
            _mm256_xor_si256(_mm256_xor_si256(w[(T - 8) & 15], w[(T - 14) & 15]), w[T & 15]);
        w[T & 15] = Rotl<1>(_mm256_xor_si256(older, w[(T - 3) & 15]));
    }
    const __m256i constant = _mm256_set1_epi32(static_cast<int>(kConstant[T / 20]));
    const __m256i old = _mm256_add_epi32(Settled(_mm256_add_epi32(e, constant)), w[T & 15]);
    const __m256i sum = Settled(_mm256_add_epi32(old, Function<T>(b, c, d)));
    e = _mm256_add_epi32(sum, Rotl<5>(a));
    b = Rotl<30>(b);
}

template <int... T>
VARROW_AVX2_LANES inline void EightyRounds(__m256i* v, __m256i* w,
                                           std::integer_sequence<int, T...>) {
    (Round<T>(v, w), ...);
}

}  // namespace

VARROW_AVX2_LANES void Sha1LanesAvx2(TLaneWords<5>& lanes, const std::uint8_t* const* blocks,
                                     std::size_t count) {
    // Reverses the bytes of each word: the message words are big-endian.
    const __m256i byteSwap = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12,
                                              3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    __m256i v[5];
#pragma GCC unroll 5
    for (int j = 0; j < 5; ++j)
        v[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.word[j]));
    for (std::size_t n = 0; n < count; ++n) {
        __m256i w[16];
        LaneBlockWords8(w, blocks, 64 * n, 0);
        LaneBlockWords8(w, blocks, 64 * n, 8);
#pragma GCC unroll 16
        for (int k = 0; k < 16; ++k)
            w[k] = _mm256_shuffle_epi8(w[k], byteSwap);
        EightyRounds(v, w, std::make_integer_sequence<int, 80>());
        // The words before the block wait in lanes, as in the 16-lane form.
#pragma GCC unroll 5
        for (int j = 0; j < 5; ++j) {
            __m256i* row = reinterpret_cast<__m256i*>(lanes.word[j]);
            v[j] = _mm256_add_epi32(v[j], _mm256_loadu_si256(row));
            _mm256_storeu_si256(row, v[j]);
        }
    }
}

#else

#include "hashes/lanes/lane_algorithms.h"

// Never chosen where the processor is not x86.
void Sha1LanesAvx2(TLaneWords<5>& lanes, const std::uint8_t* const* blocks, std::size_t count) {
    LanesOneByOne<TSha1LaneAlgorithm>(lanes, blocks, count);
}

#endif
