// The transform for processors with the SHA extensions. sha256rnds2 does two rounds on the
// working words held as two vectors, (A, B, E, F) and (C, D, G, H); sha256msg1 and sha256msg2
// extend the message schedule four words at a time, each group of four words being computed
// while the rounds of the group before run. Only this function is built for the extensions; the
// program runs on processors without them and chooses this transform at run time.
#include "hashes/sha2/sha256_constants.h"
#include "hashes/sha2/sha256_transform.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

__attribute__((target("sha,sse4.1"))) void Sha256BlocksShaNi(TSha256State& state,
                                                             const std::uint8_t* blocks,
                                                             std::size_t count) {
    // Message words are big-endian: reverse the bytes of each 32-bit lane.
    const __m128i byteSwap = _mm_set_epi64x(0x0C0D0E0F08090A0BLL, 0x0405060700010203LL);

    // From H0..H7 to the instructions' order: abef = (F, E, B, A), cdgh = (H, G, D, C) from the
    // lowest lane up.
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state.H[0]));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state.H[4]));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

    for (std::size_t n = 0; n < count; ++n) {
        const std::uint8_t* block = blocks + 64 * n;
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        // The schedule's four latest groups of four words, group g in message[g % 4].
        __m128i message[4];
#pragma GCC unroll 16
        for (int g = 0; g < 16; ++g) {
            __m128i& current = message[g & 3];
            if (g < 4) {
                current = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * g)), byteSwap);
            }
            __m128i roundInput = _mm_add_epi32(
                current,
                _mm_load_si128(reinterpret_cast<const __m128i*>(&kSha256RoundConstants[4 * g])));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, roundInput);
            // Group g + 1 from the three before it; its sha256msg1 half was done earlier.
            if (g >= 3 && g < 15) {
                __m128i& next = message[(g + 1) & 3];
                next = _mm_add_epi32(next, _mm_alignr_epi8(current, message[(g - 1) & 3], 4));
                next = _mm_sha256msg2_epu32(next, current);
            }
            roundInput = _mm_shuffle_epi32(roundInput, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, roundInput);
            // The first half of group g + 3.
            if (g >= 1 && g < 13)
                message[(g - 1) & 3] = _mm_sha256msg1_epu32(message[(g - 1) & 3], current);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state.H[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state.H[4]), _mm_alignr_epi8(dchg, feba, 8));
}

#else

// Never chosen where the processor is not x86.
void Sha256BlocksShaNi(TSha256State& state, const std::uint8_t* blocks, std::size_t count) {
    Sha256BlocksPortable(state, blocks, count);
}

#endif
