#pragma once
// The portable block transform of SHA-256 and SHA-512 (FIPS 180-4 sections 6.2.2 and 6.4.2), which
// differ only in their word, their number of rounds, their constants and their four sigma
// functions, given by Functions. The eight working words are renamed from round to round rather
// than moved, and the message schedule is kept as a ring of sixteen words, so that compilers keep
// everything in registers where the target has enough of them.
#include <cstddef>
#include <cstdint>

namespace sha2 {

template <typename Word>
inline Word Rotr(Word x, int n) {
    return x >> n | x << (8 * sizeof(Word) - n);
}
// Ch(e, f, g) and Maj(a, b, c) in forms with one operation fewer than the standard's.
template <typename Word>
inline Word Ch(Word e, Word f, Word g) {
    return g ^ (e & (f ^ g));
}
template <typename Word>
inline Word Maj(Word a, Word b, Word c) {
    return (a & b) | (c & (a | b));
}

template <typename Word>
inline Word BigEndianWord(const std::uint8_t* p) {
    Word x = 0;
    for (std::size_t i = 0; i < sizeof(Word); ++i)
        x = static_cast<Word>(x << 8 | p[i]);
    return x;
}

// One round, kw being the round's constant plus its message word: d and h receive the new values;
// the caller's renaming does the rest.
template <typename Functions, typename Word>
inline void Round(Word a, Word b, Word c, Word& d, Word e, Word f, Word g, Word& h, Word kw) {
    const Word t1 = h + Functions::BigSigma1(e) + Ch(e, f, g) + kw;
    d += t1;
    h = t1 + Functions::BigSigma0(a) + Maj(a, b, c);
}

// Adds the transform of one block to the working words H.
template <typename Functions>
void Block(typename Functions::Word (&H)[8], const std::uint8_t* block) {
    using Word = typename Functions::Word;
    Word w[16];
    for (int t = 0; t < 16; ++t)
        w[t] = BigEndianWord<Word>(block + sizeof(Word) * t);
    Word a = H[0], b = H[1], c = H[2], d = H[3], e = H[4], f = H[5], g = H[6], h = H[7];

    // Eight rounds with the names turned one place each round, so that after eight the names
    // stand where they started; W(i) gives round base + i's message word.
#define VARROW_SHA2_EIGHT(W)                                                               \
    Round<Functions>(a, b, c, d, e, f, g, h, Functions::kRoundConstants[base + 0] + W(0)); \
    Round<Functions>(h, a, b, c, d, e, f, g, Functions::kRoundConstants[base + 1] + W(1)); \
    Round<Functions>(g, h, a, b, c, d, e, f, Functions::kRoundConstants[base + 2] + W(2)); \
    Round<Functions>(f, g, h, a, b, c, d, e, Functions::kRoundConstants[base + 3] + W(3)); \
    Round<Functions>(e, f, g, h, a, b, c, d, Functions::kRoundConstants[base + 4] + W(4)); \
    Round<Functions>(d, e, f, g, h, a, b, c, Functions::kRoundConstants[base + 5] + W(5)); \
    Round<Functions>(c, d, e, f, g, h, a, b, Functions::kRoundConstants[base + 6] + W(6)); \
    Round<Functions>(b, c, d, e, f, g, h, a, Functions::kRoundConstants[base + 7] + W(7));

    // Rounds 0 to 15 take the message words as they are; later ones extend the schedule in
    // place: W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16], indices taken mod 16.
    for (int base = 0; base < 16; base += 8) {
#define VARROW_SHA2_GIVEN(i) w[base + i]
        VARROW_SHA2_EIGHT(VARROW_SHA2_GIVEN)
#undef VARROW_SHA2_GIVEN
    }
#pragma GCC unroll 8
    for (int base = 16; base < Functions::kRounds; base += 8) {
#define VARROW_SHA2_EXTENDED(i)                                             \
    (w[(base + i) & 15] += Functions::SmallSigma1(w[(base + i - 2) & 15]) + \
                           w[(base + i - 7) & 15] +                         \
                           Functions::SmallSigma0(w[(base + i - 15) & 15]))
        VARROW_SHA2_EIGHT(VARROW_SHA2_EXTENDED)
#undef VARROW_SHA2_EXTENDED
    }
#undef VARROW_SHA2_EIGHT

    H[0] += a;
    H[1] += b;
    H[2] += c;
    H[3] += d;
    H[4] += e;
    H[5] += f;
    H[6] += g;
    H[7] += h;
}

// Adds the transform of count blocks at blocks to the working words H, one block after another.
template <typename Functions>
void Blocks(typename Functions::Word (&H)[8], const std::uint8_t* blocks, std::size_t count) {
    constexpr std::size_t kBlockBytes = 16 * sizeof(typename Functions::Word);
    for (std::size_t n = 0; n < count; ++n)
        Block<Functions>(H, blocks + kBlockBytes * n);
}

}  // namespace sha2
