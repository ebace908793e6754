// The transform for processors with AVX2 and BMI2, as the published AVX2 implementations do it:
// the message schedule of two blocks at once in the two 128-bit halves of 256-bit registers, two
// words of each block per step, and the rounds in general registers, where BMI2's rorx rotates
// without touching the flags or its source. Only this function is built for AVX2; the program
// runs on processors without it and chooses this transform at run time.
#include "digest/sha512_constants.h"
#include "digest/sha512_rounds.h"
#include "digest/sha512_transform.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#define VARROW_AVX2 __attribute__((target("avx2,bmi2")))

namespace {

using sha512::u64;

// The schedules of two blocks: the words, and the words plus the round constants, which the
// rounds take. Kept apart per block, so that each block's rounds read one plain array.
struct TSchedules {
    u64 w[2][80];
    u64 wk[2][80];
};

// Words at..at+1 of both blocks, the first block's in the lower half.
VARROW_AVX2 inline __m256i LoadPair(const TSchedules& s, int at) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&s.w[0][at]))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(&s.w[1][at])), 1);
}

VARROW_AVX2 inline void StoreHalves(u64 (&words)[2][80], int at, __m256i pair) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&words[0][at]), _mm256_castsi256_si128(pair));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&words[1][at]), _mm256_extracti128_si256(pair, 1));
}

// Stores words at..at+1 of both blocks and their sums with the round constants.
VARROW_AVX2 inline void StorePair(TSchedules& s, int at, __m256i pair) {
    StoreHalves(s.w, at, pair);
    const __m256i k = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(&kSha512RoundConstants[at])));
    StoreHalves(s.wk, at, _mm256_add_epi64(pair, k));
}

template <int N>
VARROW_AVX2 inline __m256i Rotr(__m256i x) {
    return _mm256_or_si256(_mm256_srli_epi64(x, N), _mm256_slli_epi64(x, 64 - N));
}
VARROW_AVX2 inline __m256i SmallSigma0(__m256i x) {
    return _mm256_xor_si256(_mm256_xor_si256(Rotr<1>(x), Rotr<8>(x)), _mm256_srli_epi64(x, 7));
}
VARROW_AVX2 inline __m256i SmallSigma1(__m256i x) {
    return _mm256_xor_si256(_mm256_xor_si256(Rotr<19>(x), Rotr<61>(x)), _mm256_srli_epi64(x, 6));
}

// The schedules of blocks first and second (which may be the same block).
VARROW_AVX2 void Schedule(TSchedules& s, const std::uint8_t* first, const std::uint8_t* second) {
    // Words are big-endian: reverse the bytes of each 64-bit lane.
    const __m256i byteSwap = _mm256_set_epi64x(0x08090A0B0C0D0E0FLL, 0x0001020304050607LL,
                                               0x08090A0B0C0D0E0FLL, 0x0001020304050607LL);
    __m256i latest = _mm256_setzero_si256();
    for (int at = 0; at < 16; at += 2) {
        const __m256i raw = _mm256_inserti128_si256(
            _mm256_castsi128_si256(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 8 * at))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + 8 * at)), 1);
        latest = _mm256_shuffle_epi8(raw, byteSwap);
        StorePair(s, at, latest);
    }
    // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16], two words of each block per step; the
    // step before left W[t-2] and W[t-1] in latest.
#pragma GCC unroll 4
    for (int at = 16; at < 80; at += 2) {
        const __m256i sum = _mm256_add_epi64(
            _mm256_add_epi64(LoadPair(s, at - 16), SmallSigma0(LoadPair(s, at - 15))),
            LoadPair(s, at - 7));
        latest = _mm256_add_epi64(sum, SmallSigma1(latest));
        StorePair(s, at, latest);
    }
}

VARROW_AVX2 inline void Rounds(TSha512State& state, const u64* wk) {
    u64 a = state.H[0], b = state.H[1], c = state.H[2], d = state.H[3];
    u64 e = state.H[4], f = state.H[5], g = state.H[6], h = state.H[7];
#pragma GCC unroll 10
    for (int base = 0; base < 80; base += 8) {
#define VARROW_SHA512_SCHEDULED(i) wk[base + i]
        VARROW_SHA512_EIGHT(VARROW_SHA512_SCHEDULED)
#undef VARROW_SHA512_SCHEDULED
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

VARROW_AVX2 void Sha512BlocksAvx2(TSha512State& state, const std::uint8_t* blocks,
                                  std::size_t count) {
    TSchedules s;
    for (std::size_t n = 0; n < count; n += 2) {
        const std::uint8_t* first = blocks + 128 * n;
        const bool pair = count - n >= 2;
        // A lone last block is scheduled twice; its second schedule goes unused.
        Schedule(s, first, pair ? first + 128 : first);
        Rounds(state, s.wk[0]);
        if (pair)
            Rounds(state, s.wk[1]);
    }
}

#else

// Never chosen where the processor is not x86.
void Sha512BlocksAvx2(TSha512State& state, const std::uint8_t* blocks, std::size_t count) {
    Sha512BlocksPortable(state, blocks, count);
}

#endif
