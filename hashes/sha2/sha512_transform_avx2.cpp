// The transform for processors with AVX2, BMI1 and BMI2, as the published AVX2 implementations do
// it: the message schedule of two blocks at once in the two 128-bit halves of 256-bit registers,
// two words of each block per step, and the rounds in general registers, where BMI2's rorx
// rotates without touching the flags or its source and BMI1's andn gives Ch's second half in one
// instruction. The two kinds of work use different execution units, so the schedule of the next
// two blocks is computed between the rounds of the current two, a step every four rounds, rather
// than before them. Only these functions are built for AVX2; the program runs on processors
// without it and chooses this transform at run time.
#include "hashes/sha2/sha512_constants.h"
#include "hashes/sha2/sha512_functions.h"
#include "hashes/sha2/sha512_transform.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#define VARROW_AVX2 __attribute__((target("avx2,bmi,bmi2")))
// The rounds and steps must be inlined into the loops for the working words and the schedule to
// stay in registers; GCC gives up on inlining them once the loops grow this large.
#define VARROW_AVX2_INLINE __attribute__((target("avx2,bmi,bmi2"), always_inline)) inline

namespace {

using u64 = std::uint64_t;

// The sums of the round constants and message words of two blocks, as the rounds take them:
// pair p holds rounds 2p and 2p + 1 of the first block, then the same two of the second.
struct alignas(32) TScheduled {
    u64 wk[40][4];
};

// The sixteen newest words of both blocks, two words of each block per register: words[i]
// holds words t - 16 + 2i and t - 15 + 2i, the first block's in the lower half.
using TWords = __m256i[8];

// Stores words pair * 2 and pair * 2 + 1 of both blocks, added to their round constants.
VARROW_AVX2_INLINE void Store(TScheduled& s, int pair, __m256i words) {
    const __m256i k = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(&kSha512RoundConstants[2 * pair])));
    _mm256_store_si256(reinterpret_cast<__m256i*>(s.wk[pair]), _mm256_add_epi64(words, k));
}

// Loads the message words of blocks first and second (which may be the same block) and stores
// the first sixteen sums.
VARROW_AVX2_INLINE void Load(TWords& words, TScheduled& s, const std::uint8_t* first,
                             const std::uint8_t* second) {
    // Words are big-endian: reverse the bytes of each 64-bit lane.
    const __m256i byteSwap = _mm256_set_epi64x(0x08090A0B0C0D0E0FLL, 0x0001020304050607LL,
                                               0x08090A0B0C0D0E0FLL, 0x0001020304050607LL);
    for (int i = 0; i < 8; ++i) {
        const __m256i raw = _mm256_inserti128_si256(
            _mm256_castsi128_si256(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 16 * i))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + 16 * i)), 1);
        words[i] = _mm256_shuffle_epi8(raw, byteSwap);
        Store(s, i, words[i]);
    }
}

template <int N>
VARROW_AVX2_INLINE __m256i Rotr(__m256i x) {
    return _mm256_or_si256(_mm256_srli_epi64(x, N), _mm256_slli_epi64(x, 64 - N));
}
VARROW_AVX2_INLINE __m256i SmallSigma0(__m256i x) {
    return _mm256_xor_si256(_mm256_xor_si256(Rotr<1>(x), Rotr<8>(x)), _mm256_srli_epi64(x, 7));
}
VARROW_AVX2_INLINE __m256i SmallSigma1(__m256i x) {
    return _mm256_xor_si256(_mm256_xor_si256(Rotr<19>(x), Rotr<61>(x)), _mm256_srli_epi64(x, 6));
}

// One step of the schedule: W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16] for the two
// words of pair (t = 2 * pair and 2 * pair + 1) of both blocks, kept in words and stored.
VARROW_AVX2_INLINE void Extend(TWords& words, TScheduled& s, int pair) {
    // vpalignr works within each 128-bit half, so each block's words stay in its own half.
    const __m256i w15 = _mm256_alignr_epi8(words[1], words[0], 8);
    const __m256i w7 = _mm256_alignr_epi8(words[5], words[4], 8);
    const __m256i next = _mm256_add_epi64(_mm256_add_epi64(words[0], SmallSigma0(w15)),
                                          _mm256_add_epi64(w7, SmallSigma1(words[7])));
    for (int i = 0; i < 7; ++i)
        words[i] = words[i + 1];
    words[7] = next;
    Store(s, pair, next);
}

// One round in a form for andn: Ch(e, f, g) as (e & f) + (~e & g) (the two terms have no bit in
// common) and Maj(a, b, c) as ((a ^ b) & (b ^ c)) ^ b, where b ^ c is the round before's a ^ b,
// carried in bc, which saves an instruction a round. Sigma1(e) comes last into the sum, so that
// the chain from one e to the next is Sigma1 and two additions.
VARROW_AVX2_INLINE void Round(u64 a, u64 b, [[maybe_unused]] u64 c, u64& d, u64 e, u64 f, u64 g,
                              u64& h, u64 kw, u64& bc) {
    const u64 hk = h + kw;
    const u64 ch = (e & f) + (~e & g);
    const u64 s1 = TSha512Functions::BigSigma1(e);
    const u64 ab = a ^ b;
    const u64 maj = (ab & bc) ^ b;
    bc = ab;
    const u64 t1 = hk + ch + s1;
    d = d + t1;
    h = t1 + maj + TSha512Functions::BigSigma0(a);
}

// Rounds base to base + 15 of block (0 or 1) of the pair scheduled in now; with Extending, four
// steps of the next pair's schedule into later from pair at, one every four rounds.
template <bool Extending>
VARROW_AVX2_INLINE void SixteenRounds(u64 (&v)[8], const TScheduled& now, int block, int base,
                                      TWords& words, TScheduled& later, int at) {
    u64 a = v[0], b = v[1], c = v[2], d = v[3], e = v[4], f = v[5], g = v[6], h = v[7];
    u64 bc = b ^ c;
    const u64* const wk = &now.wk[base / 2][2 * block];
#define VARROW_KW(i) wk[4 * ((i) / 2) + ((i)&1)]
#define VARROW_EIGHT_ROUNDS(i)                           \
    if (Extending)                                       \
        Extend(words, later, at + (i) / 4);              \
    Round(a, b, c, d, e, f, g, h, VARROW_KW(i), bc);     \
    Round(h, a, b, c, d, e, f, g, VARROW_KW(i + 1), bc); \
    Round(g, h, a, b, c, d, e, f, VARROW_KW(i + 2), bc); \
    Round(f, g, h, a, b, c, d, e, VARROW_KW(i + 3), bc); \
    if (Extending)                                       \
        Extend(words, later, at + (i) / 4 + 1);          \
    Round(e, f, g, h, a, b, c, d, VARROW_KW(i + 4), bc); \
    Round(d, e, f, g, h, a, b, c, VARROW_KW(i + 5), bc); \
    Round(c, d, e, f, g, h, a, b, VARROW_KW(i + 6), bc); \
    Round(b, c, d, e, f, g, h, a, VARROW_KW(i + 7), bc);
    VARROW_EIGHT_ROUNDS(0)
    VARROW_EIGHT_ROUNDS(8)
#undef VARROW_EIGHT_ROUNDS
#undef VARROW_KW
    v[0] = a;
    v[1] = b;
    v[2] = c;
    v[3] = d;
    v[4] = e;
    v[5] = f;
    v[6] = g;
    v[7] = h;
}

}  // namespace

VARROW_AVX2 void Sha512BlocksAvx2(TSha512State& state, const std::uint8_t* blocks,
                                  std::size_t count) {
    if (count == 0)
        return;
    // The second block of pair n; for the last pair of an odd count, its one block again.
    auto second = [&](std::size_t n) { return blocks + 128 * (n + 1 < count ? n + 1 : n); };
    TScheduled schedules[2];
    TWords words;
    Load(words, schedules[0], blocks, second(0));
    for (int pair = 8; pair < 40; ++pair)
        Extend(words, schedules[0], pair);
    int current = 0;
    for (std::size_t n = 0; n < count; n += 2) {
        const TScheduled& now = schedules[current];
        TScheduled& later = schedules[current ^ 1];
        // The next pair; the last pair schedules itself again, and that schedule goes unused.
        const std::size_t next = n + 2 < count ? n + 2 : n;
        Load(words, later, blocks + 128 * next, second(next));
        int pair = 8;
        const int blocksNow = count - n >= 2 ? 2 : 1;
#pragma GCC unroll 1
        for (int block = 0; block < blocksNow; ++block) {
            u64 v[8];
            for (int i = 0; i < 8; ++i)
                v[i] = state.H[i];
            int base = 0;
#pragma GCC unroll 1
            for (; base < 80 && pair < 40; base += 16, pair += 4)
                SixteenRounds<true>(v, now, block, base, words, later, pair);
#pragma GCC unroll 1
            for (; base < 80; base += 16)
                SixteenRounds<false>(v, now, block, base, words, later, pair);
            for (int i = 0; i < 8; ++i)
                state.H[i] += v[i];
        }
        current ^= 1;
    }
}

#else

// Never chosen where the processor is not x86.
void Sha512BlocksAvx2(TSha512State& state, const std::uint8_t* blocks, std::size_t count) {
    Sha512BlocksPortable(state, blocks, count);
}

#endif
