// The transform for processors with AVX-512, on one message at a time: each chaining word sits
// in the lowest lane of a vector register, vpternlogd computes every round's function in one
// instruction and vprold rotates in one, so each step's chain is four instructions long
// (function, add, rotate, add). Only these functions are built for AVX-512; the program runs on
// processors without it and chooses this transform at run time.
#include "hashes/md5/md5_steps.h"
#include "hashes/md5/md5_transform.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#define VARROW_AVX512 __attribute__((target("avx512f,avx512vl")))

namespace {

// The truth tables of the round functions of b, c and d, for vpternlogd with b, c, d as its
// first, second and third operand (0xF0, 0xCC, 0xAA).
constexpr int kF = 0xCA;  // (b and c) or (not b and d)
constexpr int kG = 0xE4;  // (b and d) or (c and not d)
constexpr int kH = 0x96;  // b xor c xor d
constexpr int kI = 0x39;  // c xor (b or not d)

// a := b + ((a + X[k] + T[i] + f(b, c, d)) <<< s). The word and constant are added to the old a
// while f waits for b.
template <int Function, int S>
VARROW_AVX512 inline void Step(__m128i& a, __m128i b, __m128i c, __m128i d, std::uint32_t word,
                               std::uint32_t constant) {
    a = _mm_add_epi32(a, _mm_set1_epi32(static_cast<int>(word + constant)));
    // Keeps the compiler from reassociating the sum so that f is added first, which would put
    // the word's addition back on the chain. Emits no instruction.
    __asm__("" : "+v"(a));
    a = _mm_add_epi32(a, _mm_ternarylogic_epi32(b, c, d, Function));
    a = _mm_add_epi32(b, _mm_rol_epi32(a, S));
}

}  // namespace

VARROW_AVX512 void Md5BlocksAvx512(TDigest& state, const std::uint8_t* blocks, std::size_t count) {
    __m128i a = _mm_cvtsi32_si128(static_cast<int>(state.A));
    __m128i b = _mm_cvtsi32_si128(static_cast<int>(state.B));
    __m128i c = _mm_cvtsi32_si128(static_cast<int>(state.C));
    __m128i d = _mm_cvtsi32_si128(static_cast<int>(state.D));
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint8_t* x = blocks + 64 * n;
        const __m128i a0 = a, b0 = b, c0 = c, d0 = d;

#define VARROW_AVX512_STEP(fn, a, b, c, d, word, t, s) \
    Step<k##fn, s>(a, b, c, d, Md5MessageWord(x, word), t);
        VARROW_MD5_STEPS(VARROW_AVX512_STEP)
#undef VARROW_AVX512_STEP

        a = _mm_add_epi32(a, a0);
        b = _mm_add_epi32(b, b0);
        c = _mm_add_epi32(c, c0);
        d = _mm_add_epi32(d, d0);
    }
    state = {static_cast<std::uint32_t>(_mm_cvtsi128_si32(a)),
             static_cast<std::uint32_t>(_mm_cvtsi128_si32(b)),
             static_cast<std::uint32_t>(_mm_cvtsi128_si32(c)),
             static_cast<std::uint32_t>(_mm_cvtsi128_si32(d))};
}

#else

// Never chosen where the processor is not x86.
void Md5BlocksAvx512(TDigest& state, const std::uint8_t* blocks, std::size_t count) {
    Md5BlocksPortable(state, blocks, count);
}

#endif
