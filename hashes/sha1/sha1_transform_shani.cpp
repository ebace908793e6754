// The transform for processors with the SHA extensions. sha1rnds4 does four rounds on A to D held
// in one vector, taking E plus four message words in another; sha1nexte derives the next E from A
// and adds the next four words, and sha1msg1, a xor and sha1msg2 extend the message schedule four
// words at a time, each group while the rounds of the group before run. Only this function is
// built for the extensions; the program runs on processors without them and chooses this
// transform at run time.
#include <utility>

#include "hashes/sha1/sha1_transform.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#define VARROW_SHANI __attribute__((target("sha,sse4.1")))

namespace {

struct TSha1Registers {
    __m128i abcd;
    // E plus the words of the coming group, alternately in e[0] and e[1].
    __m128i e[2];
    // The schedule's four latest groups of four words, group g in message[g % 4].
    __m128i message[4];
};

// Rounds 4G to 4G + 3, and the schedule's work that overlaps them. The round function's number
// is an instruction's immediate, hence the template.
template <int G>
VARROW_SHANI inline void Group(TSha1Registers& r, const std::uint8_t* block, __m128i byteSwap) {
    __m128i& current = r.message[G & 3];
    if constexpr (G < 4) {
        current = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * G)), byteSwap);
    }
    __m128i& e = r.e[G & 1];
    if constexpr (G == 0)
        e = _mm_add_epi32(e, current);
    else
        e = _mm_sha1nexte_epu32(e, current);
    r.e[(G + 1) & 1] = r.abcd;
    // Group G + 1 from the three before it; its sha1msg1 and xor halves were done earlier.
    if constexpr (G >= 3 && G <= 18)
        r.message[(G + 1) & 3] = _mm_sha1msg2_epu32(r.message[(G + 1) & 3], current);
    r.abcd = _mm_sha1rnds4_epu32(r.abcd, e, G / 5);
    // The first half of group G + 3 and the xor of group G + 2.
    if constexpr (G >= 1 && G <= 16)
        r.message[(G - 1) & 3] = _mm_sha1msg1_epu32(r.message[(G - 1) & 3], current);
    if constexpr (G >= 2 && G <= 17)
        r.message[(G + 2) & 3] = _mm_xor_si128(r.message[(G + 2) & 3], current);
}

template <int... G>
VARROW_SHANI inline void EightyRounds(TSha1Registers& r, const std::uint8_t* block,
                                      __m128i byteSwap, std::integer_sequence<int, G...>) {
    (Group<G>(r, block, byteSwap), ...);
}

}  // namespace

VARROW_SHANI void Sha1BlocksShaNi(TSha1State& state, const std::uint8_t* blocks,
                                  std::size_t count) {
    // Message words are big-endian, and sha1rnds4 takes the first word in the highest lane:
    // reverse all sixteen bytes.
    const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
    TSha1Registers r;
    // A in the highest lane, D in the lowest; E in the highest lane of its own vector.
    r.abcd =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state.H[0])), 0x1B);
    r.e[0] = _mm_set_epi32(static_cast<int>(state.H[4]), 0, 0, 0);
    // The state before a block is needed again only at its end, so it waits in memory: in a
    // 32-bit program the rounds want all eight vector registers, and the compiler would otherwise
    // keep E itself in memory from block to block, putting a store and a load on the path from
    // each block's last rounds to the next one's first.
    volatile __m128i before[2];
    for (std::size_t n = 0; n < count; ++n) {
        before[0] = r.abcd;
        before[1] = r.e[0];
        EightyRounds(r, blocks + 64 * n, byteSwap, std::make_integer_sequence<int, 20>());
        // The last group left A of round 76 in e[0]: E after the block comes from it.
        r.e[0] = _mm_sha1nexte_epu32(r.e[0], before[1]);
        r.abcd = _mm_add_epi32(r.abcd, before[0]);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state.H[0]), _mm_shuffle_epi32(r.abcd, 0x1B));
    state.H[4] = static_cast<std::uint32_t>(_mm_extract_epi32(r.e[0], 3));
}

#else

// Never chosen where the processor is not x86.
void Sha1BlocksShaNi(TSha1State& state, const std::uint8_t* blocks, std::size_t count) {
    Sha1BlocksPortable(state, blocks, count);
}

#endif
