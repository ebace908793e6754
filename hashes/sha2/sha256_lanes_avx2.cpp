// SHA-256 of 8 messages at once, one per 32-bit lane of a 256-bit register, for processors with
// AVX2 but without AVX-512: a rotation takes two shifts and an or, each sigma function six shifts
// and five xors, Ch three instructions and Maj three, one of which the next round reuses. The
// rounds are arranged as in sha256_lanes_avx512.cpp, for the shortest chain from one round's e
// to the next, with the schedule four rounds ahead. The sixteen words of the schedule do not fit
// in the 16 registers beside the working words, so GCC spills some (keeping them in memory
// ourselves timed slower). Each block's message words are turned from lane order into word order
// with 48 shuffles, as the MD5 lanes do. Only these functions are built for AVX2; the program
// chooses this at run time.
#include "hashes/lanes/lane_block_words.h"
#include "hashes/sha2/sha256_lane_constants.h"
#include "hashes/sha2/sha256_lanes.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#define VARROW_AVX2_LANES __attribute__((target("avx2")))
// The rounds must be inlined into the block loop for the working words to stay in registers.
#define VARROW_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace {

VARROW_AVX2_INLINE __m256i Add(__m256i x, __m256i y) {
    return _mm256_add_epi32(x, y);
}
VARROW_AVX2_INLINE __m256i Xor(__m256i x, __m256i y) {
    return _mm256_xor_si256(x, y);
}

// x as computed here: GCC would otherwise regroup a sum of several terms its own way, which
// puts the term that comes last (Sigma1 of e) deep into the chain rather than at its end.
VARROW_AVX2_INLINE __m256i Held(__m256i x) {
    __asm__("" : "+x"(x));
    return x;
}

// The xor of x rotated right by A, B and C: the two halves of each rotation never overlap, so
// all six shifts are xored, in pairs first for a short chain.
template <int A, int B, int C>
VARROW_AVX2_INLINE __m256i XorOfRotations(__m256i x) {
    const __m256i ab = Xor(Xor(_mm256_srli_epi32(x, A), _mm256_slli_epi32(x, 32 - A)),
                           Xor(_mm256_srli_epi32(x, B), _mm256_slli_epi32(x, 32 - B)));
    return Xor(ab, Xor(_mm256_srli_epi32(x, C), _mm256_slli_epi32(x, 32 - C)));
}
// The xor of x rotated right by A and B and shifted right by S.
template <int A, int B, int S>
VARROW_AVX2_INLINE __m256i XorOfRotationsAndShift(__m256i x) {
    const __m256i ab = Xor(Xor(_mm256_srli_epi32(x, A), _mm256_slli_epi32(x, 32 - A)),
                           Xor(_mm256_srli_epi32(x, B), _mm256_slli_epi32(x, 32 - B)));
    return Xor(ab, _mm256_srli_epi32(x, S));
}

// w[base + k] := word base + k of the block at p[i] + offset in lane i, for the 8 lanes and
// k < 8, bytes reversed within each word (message words are big-endian).
VARROW_AVX2_INLINE void LoadHalf(__m256i* w, const std::uint8_t* const* p, std::size_t offset,
                                 int base) {
    const __m256i byteSwap = _mm256_set_epi64x(0x0C0D0E0F08090A0BLL, 0x0405060700010203LL,
                                               0x0C0D0E0F08090A0BLL, 0x0405060700010203LL);
    LaneBlockWords8(w, p, offset, base);
#pragma GCC unroll 8
    for (int k = base; k < base + 8; ++k)
        w[k] = _mm256_shuffle_epi8(w[k], byteSwap);
}

// One round, kw being its round constant plus its message word: d and h receive the new e and a;
// the caller's renaming does the rest. bc holds b ^ c and receives a ^ b, the next round's b ^ c:
// Maj(a, b, c) = b ^ ((a ^ b) & (b ^ c)).
VARROW_AVX2_INLINE void Round(__m256i a, __m256i b, __m256i& bc, __m256i& d, __m256i e, __m256i f,
                              __m256i g, __m256i& h, __m256i kw) {
    const __m256i known = Held(Add(d, Add(h, kw)));
    const __m256i choose = Xor(g, _mm256_and_si256(e, Xor(f, g)));
    const __m256i e1 = Add(Held(Add(known, choose)), XorOfRotations<6, 11, 25>(e));
    const __m256i t1 = Held(_mm256_sub_epi32(e1, d));
    const __m256i ab = Xor(a, b);
    const __m256i majority = Xor(b, _mm256_and_si256(ab, bc));
    bc = ab;
    h = Add(Held(Add(majority, t1)), XorOfRotations<2, 13, 22>(a));
    d = e1;
}

// W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16] in the ring w, indices taken mod 16, adding
// s1 of the newest word last.
VARROW_AVX2_INLINE void Extend(__m256i* w, int t) {
    __m256i& x = w[t & 15];
    x = Add(Add(Add(x, w[(t - 7) & 15]), XorOfRotationsAndShift<7, 18, 3>(w[(t - 15) & 15])),
            XorOfRotationsAndShift<17, 19, 10>(w[(t - 2) & 15]));
}

// How many rounds ahead of its use each word of the schedule is extended.
constexpr int kScheduleLead = 4;

// Round t on the working words v, k being the rows of kSha256LaneConstants. Rather than being
// moved, the words are renamed: round t takes v[(j - t) mod 8] as word j (a being word 0), so that
// after eight rounds the names stand where they started. bc is b ^ c, as Round takes it.
VARROW_AVX2_INLINE void Step(__m256i* v, __m256i& bc, __m256i* w, const std::uint32_t* k, int t) {
    const __m256i kw =
        Add(w[t & 15], _mm256_load_si256(reinterpret_cast<const __m256i*>(k + kMostLanes * t)));
    if (t + kScheduleLead >= 16 && t + kScheduleLead < 64)
        Extend(w, t + kScheduleLead);
    const auto word = [&](int j) -> __m256i& { return v[(j - t) & 7]; };
    Round(word(0), word(1), bc, word(3), word(4), word(5), word(6), word(7), kw);
}

}  // namespace

VARROW_AVX2_LANES void Sha256LanesAvx2(TLaneWords<8>& lanes, const std::uint8_t* const* blocks,
                                       std::size_t count) {
    const auto row = [&](int j) { return reinterpret_cast<__m256i*>(lanes.word[j]); };
    __m256i v[8];
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j)
        v[j] = _mm256_loadu_si256(row(j));
    for (std::size_t n = 0; n < count; ++n) {
        // Through a pointer the compiler cannot see through, so that each round's constants are
        // added from memory rather than built in a register first (and not hoisted out of the
        // loop into spills).
        const std::uint32_t* k = kSha256LaneConstants.word[0];
        __asm__("" : "+r"(k));
        __m256i w[16], before[8];
        LoadHalf(w, blocks, 64 * n, 0);
        LoadHalf(w, blocks, 64 * n, 8);
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j)
            before[j] = v[j];
        __m256i bc = Xor(v[1], v[2]);
#pragma GCC unroll 64
        for (int t = 0; t < 64; ++t)
            Step(v, bc, w, k, t);
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j)
            v[j] = Add(v[j], before[j]);
    }
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j)
        _mm256_storeu_si256(row(j), v[j]);
}

#else

#include "hashes/lanes/lane_algorithms.h"

// Never chosen where the processor is not x86.
void Sha256LanesAvx2(TLaneWords<8>& lanes, const std::uint8_t* const* blocks, std::size_t count) {
    LanesOneByOne<TSha256LaneAlgorithm>(lanes, blocks, count);
}

#endif
