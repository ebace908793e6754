// SHA-1 of 16 messages at once, one per 32-bit lane of a 512-bit register. A round's new word
// waits only on the one before it through a rotate and an add: the round function (one
// vpternlogd), E, the constant and the message word are summed beforehand, and the message
// schedule runs ahead of the rounds. On x86-64 everything stays in registers. Only these functions
// are built for AVX-512F; the program runs on processors without it and chooses this at run time.
#include "hashes/sha1/sha1_lanes.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#include <utility>

#include "hashes/lanes/lane_block_words.h"

#define VARROW_AVX512_LANES __attribute__((target("avx512f")))

namespace {

// The truth tables of the round functions of b, c and d (b being the first operand): Ch, Parity
// and Maj of FIPS 180-4 section 4.1.1.
constexpr int kCh = 0xCA;
constexpr int kParity = 0x96;
constexpr int kMaj = 0xE8;

constexpr int kFunction[4] = {kCh, kParity, kMaj, kParity};
constexpr std::uint32_t kConstant[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

// Big-endian words from little-endian loads (AVX-512F has no byte shuffle): bytes 0 and 2 of the
// result from x <<< 8, bytes 1 and 3 from x <<< 24.
VARROW_AVX512_LANES inline __m512i ByteSwapped(__m512i x) {
    return _mm512_ternarylogic_epi32(_mm512_rol_epi32(x, 8), _mm512_rol_epi32(x, 24),
                                     _mm512_set1_epi32(0x00FF00FF), 0xE4);
}

// x as it stands: GCC would otherwise reorder a round's sum of five terms, and putting a's
// rotation anywhere but last doubles the wait from one round to the next.
VARROW_AVX512_LANES inline __m512i Settled(__m512i x) {
    asm("" : "+v"(x));
    return x;
}

// Round T. The five working words are renamed rather than moved: a is v[-T mod 5], b the next and
// so on, so e receives the new a and b its rotation. The schedule's ring w holds W[T-16] to
// W[T-1] at the start; W[T] replaces W[T-16].
template <int T>
VARROW_AVX512_LANES inline void Round(__m512i* v, __m512i* w) {
    __m512i& a = v[(5 - T % 5) % 5];
    __m512i& b = v[(6 - T % 5) % 5];
    __m512i& c = v[(7 - T % 5) % 5];
    __m512i& d = v[(8 - T % 5) % 5];
    __m512i& e = v[(9 - T % 5) % 5];
    if constexpr (T >= 16) {
        // W[T] = (W[T-3] ^ W[T-8] ^ W[T-14] ^ W[T-16]) <<< 1, the three older words first.
        const __m512i older =
            _mm512_ternarylogic_epi32(w[(T - 8) & 15], w[(T - 14) & 15], w[T & 15], kParity);
        w[T & 15] = _mm512_rol_epi32(_mm512_xor_si512(older, w[(T - 3) & 15]), 1);
    }
    const __m512i constant = _mm512_set1_epi32(static_cast<int>(kConstant[T / 20]));
    // Everything but a's rotation, which comes last: a is the newest word, and b the one before.
    const __m512i old = _mm512_add_epi32(Settled(_mm512_add_epi32(e, constant)), w[T & 15]);
    // b's rotation first, so that vpternlogd may overwrite b rather than a copy of it.
    const __m512i rotated = _mm512_rol_epi32(b, 30);
    const __m512i sum =
        Settled(_mm512_add_epi32(old, _mm512_ternarylogic_epi32(b, c, d, kFunction[T / 20])));
    e = _mm512_add_epi32(sum, _mm512_rol_epi32(a, 5));
    b = rotated;
}

template <int... T>
VARROW_AVX512_LANES inline void EightyRounds(__m512i* v, __m512i* w,
                                             std::integer_sequence<int, T...>) {
    (Round<T>(v, w), ...);
}

}  // namespace

VARROW_AVX512_LANES void Sha1LanesAvx512(TLaneWords<5>& lanes, const std::uint8_t* const* blocks,
                                         std::size_t count) {
    __m512i v[5];
#pragma GCC unroll 5
    for (int j = 0; j < 5; ++j)
        v[j] = _mm512_loadu_si512(lanes.word[j]);
    for (std::size_t n = 0; n < count; ++n) {
        __m512i w[16];
        LaneBlockWords16(w, blocks, 64 * n);
#pragma GCC unroll 16
        for (int k = 0; k < 16; ++k)
            w[k] = ByteSwapped(w[k]);
        EightyRounds(v, w, std::make_integer_sequence<int, 80>());
        // After 80 rounds, a multiple of five, the names stand where they started. The words
        // before the block wait in lanes rather than in registers, which the rounds need.
#pragma GCC unroll 5
        for (int j = 0; j < 5; ++j) {
            v[j] = _mm512_add_epi32(v[j], _mm512_loadu_si512(lanes.word[j]));
            _mm512_storeu_si512(lanes.word[j], v[j]);
        }
    }
}

#else

#include "hashes/lanes/lane_algorithms.h"

// Never chosen where the processor is not x86.
void Sha1LanesAvx512(TLaneWords<5>& lanes, const std::uint8_t* const* blocks, std::size_t count) {
    LanesOneByOne<TSha1LaneAlgorithm>(lanes, blocks, count);
}

#endif
