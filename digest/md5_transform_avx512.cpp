// The transform for processors with AVX-512, on one message at a time: each chaining word sits
// in the lowest lane of a vector register, vpternlogd computes every round's function in one
// instruction and vprold rotates in one, so each step's chain is four instructions long
// (function, add, rotate, add). Only these functions are built for AVX-512; the program runs on
// processors without it and chooses this transform at run time.
#include "digest/md5_transform.h"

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

VARROW_AVX512 inline std::uint32_t Word(const std::uint8_t* block, int k) {
    const std::uint8_t* p = block + 4 * k;
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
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

        Step<kF, 7>(a, b, c, d, Word(x, 0), 0xD76AA478);
        Step<kF, 12>(d, a, b, c, Word(x, 1), 0xE8C7B756);
        Step<kF, 17>(c, d, a, b, Word(x, 2), 0x242070DB);
        Step<kF, 22>(b, c, d, a, Word(x, 3), 0xC1BDCEEE);
        Step<kF, 7>(a, b, c, d, Word(x, 4), 0xF57C0FAF);
        Step<kF, 12>(d, a, b, c, Word(x, 5), 0x4787C62A);
        Step<kF, 17>(c, d, a, b, Word(x, 6), 0xA8304613);
        Step<kF, 22>(b, c, d, a, Word(x, 7), 0xFD469501);
        Step<kF, 7>(a, b, c, d, Word(x, 8), 0x698098D8);
        Step<kF, 12>(d, a, b, c, Word(x, 9), 0x8B44F7AF);
        Step<kF, 17>(c, d, a, b, Word(x, 10), 0xFFFF5BB1);
        Step<kF, 22>(b, c, d, a, Word(x, 11), 0x895CD7BE);
        Step<kF, 7>(a, b, c, d, Word(x, 12), 0x6B901122);
        Step<kF, 12>(d, a, b, c, Word(x, 13), 0xFD987193);
        Step<kF, 17>(c, d, a, b, Word(x, 14), 0xA679438E);
        Step<kF, 22>(b, c, d, a, Word(x, 15), 0x49B40821);

        Step<kG, 5>(a, b, c, d, Word(x, 1), 0xF61E2562);
        Step<kG, 9>(d, a, b, c, Word(x, 6), 0xC040B340);
        Step<kG, 14>(c, d, a, b, Word(x, 11), 0x265E5A51);
        Step<kG, 20>(b, c, d, a, Word(x, 0), 0xE9B6C7AA);
        Step<kG, 5>(a, b, c, d, Word(x, 5), 0xD62F105D);
        Step<kG, 9>(d, a, b, c, Word(x, 10), 0x02441453);
        Step<kG, 14>(c, d, a, b, Word(x, 15), 0xD8A1E681);
        Step<kG, 20>(b, c, d, a, Word(x, 4), 0xE7D3FBC8);
        Step<kG, 5>(a, b, c, d, Word(x, 9), 0x21E1CDE6);
        Step<kG, 9>(d, a, b, c, Word(x, 14), 0xC33707D6);
        Step<kG, 14>(c, d, a, b, Word(x, 3), 0xF4D50D87);
        Step<kG, 20>(b, c, d, a, Word(x, 8), 0x455A14ED);
        Step<kG, 5>(a, b, c, d, Word(x, 13), 0xA9E3E905);
        Step<kG, 9>(d, a, b, c, Word(x, 2), 0xFCEFA3F8);
        Step<kG, 14>(c, d, a, b, Word(x, 7), 0x676F02D9);
        Step<kG, 20>(b, c, d, a, Word(x, 12), 0x8D2A4C8A);

        Step<kH, 4>(a, b, c, d, Word(x, 5), 0xFFFA3942);
        Step<kH, 11>(d, a, b, c, Word(x, 8), 0x8771F681);
        Step<kH, 16>(c, d, a, b, Word(x, 11), 0x6D9D6122);
        Step<kH, 23>(b, c, d, a, Word(x, 14), 0xFDE5380C);
        Step<kH, 4>(a, b, c, d, Word(x, 1), 0xA4BEEA44);
        Step<kH, 11>(d, a, b, c, Word(x, 4), 0x4BDECFA9);
        Step<kH, 16>(c, d, a, b, Word(x, 7), 0xF6BB4B60);
        Step<kH, 23>(b, c, d, a, Word(x, 10), 0xBEBFBC70);
        Step<kH, 4>(a, b, c, d, Word(x, 13), 0x289B7EC6);
        Step<kH, 11>(d, a, b, c, Word(x, 0), 0xEAA127FA);
        Step<kH, 16>(c, d, a, b, Word(x, 3), 0xD4EF3085);
        Step<kH, 23>(b, c, d, a, Word(x, 6), 0x04881D05);
        Step<kH, 4>(a, b, c, d, Word(x, 9), 0xD9D4D039);
        Step<kH, 11>(d, a, b, c, Word(x, 12), 0xE6DB99E5);
        Step<kH, 16>(c, d, a, b, Word(x, 15), 0x1FA27CF8);
        Step<kH, 23>(b, c, d, a, Word(x, 2), 0xC4AC5665);

        Step<kI, 6>(a, b, c, d, Word(x, 0), 0xF4292244);
        Step<kI, 10>(d, a, b, c, Word(x, 7), 0x432AFF97);
        Step<kI, 15>(c, d, a, b, Word(x, 14), 0xAB9423A7);
        Step<kI, 21>(b, c, d, a, Word(x, 5), 0xFC93A039);
        Step<kI, 6>(a, b, c, d, Word(x, 12), 0x655B59C3);
        Step<kI, 10>(d, a, b, c, Word(x, 3), 0x8F0CCC92);
        Step<kI, 15>(c, d, a, b, Word(x, 10), 0xFFEFF47D);
        Step<kI, 21>(b, c, d, a, Word(x, 1), 0x85845DD1);
        Step<kI, 6>(a, b, c, d, Word(x, 8), 0x6FA87E4F);
        Step<kI, 10>(d, a, b, c, Word(x, 15), 0xFE2CE6E0);
        Step<kI, 15>(c, d, a, b, Word(x, 6), 0xA3014314);
        Step<kI, 21>(b, c, d, a, Word(x, 13), 0x4E0811A1);
        Step<kI, 6>(a, b, c, d, Word(x, 4), 0xF7537E82);
        Step<kI, 10>(d, a, b, c, Word(x, 11), 0xBD3AF235);
        Step<kI, 15>(c, d, a, b, Word(x, 2), 0x2AD7D2BB);
        Step<kI, 21>(b, c, d, a, Word(x, 9), 0xEB86D391);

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
