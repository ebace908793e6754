// The portable transform. As in SHA-256's, the five working words are renamed from round to round
// rather than moved, and the message schedule is a ring of sixteen words.
#include "hashes/sha1/sha1_transform.h"

namespace {

using u32 = std::uint32_t;

inline u32 Rotl(u32 x, int n) {
    return x << n | x >> (32 - n);
}
inline u32 BigEndianWord(const std::uint8_t* p) {
    return u32{p[0]} << 24 | u32{p[1]} << 16 | u32{p[2]} << 8 | u32{p[3]};
}

// The round functions of section 4.1.1, Ch and Maj in forms with one operation fewer.
struct TCh {
    static constexpr u32 kConstant = 0x5A827999;
    static u32 F(u32 b, u32 c, u32 d) { return d ^ (b & (c ^ d)); }
};
struct TParity1 {
    static constexpr u32 kConstant = 0x6ED9EBA1;
    static u32 F(u32 b, u32 c, u32 d) { return b ^ c ^ d; }
};
struct TMaj {
    static constexpr u32 kConstant = 0x8F1BBCDC;
    static u32 F(u32 b, u32 c, u32 d) { return (b & c) | (d & (b | c)); }
};
struct TParity2 {
    static constexpr u32 kConstant = 0xCA62C1D6;
    static u32 F(u32 b, u32 c, u32 d) { return b ^ c ^ d; }
};

// One round: e receives the new a and b its rotation; the caller's renaming does the rest.
template <typename Function>
inline void Round(u32 a, u32& b, u32 c, u32 d, u32& e, u32 w) {
    e += Rotl(a, 5) + Function::F(b, c, d) + Function::kConstant + w;
    b = Rotl(b, 30);
}

// W[t] = (W[t-3] ^ W[t-8] ^ W[t-14] ^ W[t-16]) <<< 1, indices taken mod 16.
inline u32 Extend(u32* w, int t) {
    return w[t & 15] = Rotl(w[(t - 3) & 15] ^ w[(t - 8) & 15] ^ w[(t - 14) & 15] ^ w[t & 15], 1);
}

// Twenty rounds from round first on, five at a time so that after five the names stand where
// they started.
template <typename Function>
inline void TwentyRounds(u32& a, u32& b, u32& c, u32& d, u32& e, u32* w, int first) {
#pragma GCC unroll 4
    for (int t = first; t < first + 20; t += 5) {
        const auto word = [&](int i) { return t + i < 16 ? w[t + i] : Extend(w, t + i); };
        Round<Function>(a, b, c, d, e, word(0));
        Round<Function>(e, a, b, c, d, word(1));
        Round<Function>(d, e, a, b, c, word(2));
        Round<Function>(c, d, e, a, b, word(3));
        Round<Function>(b, c, d, e, a, word(4));
    }
}

void Block(TSha1State& state, const std::uint8_t* block) {
    u32 w[16];
    for (int t = 0; t < 16; ++t)
        w[t] = BigEndianWord(block + 4 * t);
    u32 a = state.H[0], b = state.H[1], c = state.H[2], d = state.H[3], e = state.H[4];
    TwentyRounds<TCh>(a, b, c, d, e, w, 0);
    TwentyRounds<TParity1>(a, b, c, d, e, w, 20);
    TwentyRounds<TMaj>(a, b, c, d, e, w, 40);
    TwentyRounds<TParity2>(a, b, c, d, e, w, 60);
    state.H[0] += a;
    state.H[1] += b;
    state.H[2] += c;
    state.H[3] += d;
    state.H[4] += e;
}

}  // namespace

void Sha1BlocksPortable(TSha1State& state, const std::uint8_t* blocks, std::size_t count) {
    for (std::size_t n = 0; n < count; ++n)
        Block(state, blocks + 64 * n);
}
