#pragma once
// SHA-512's transform with every 64-bit word in a 128-bit vector register, for 32-bit programs:
// there a 64-bit addition or rotation in the general registers takes several 32-bit instructions
// from only seven registers, while SSE2 adds and shifts 64-bit lanes in one each. The rounds use
// the low lane alone; the message schedule takes two words per register. Written once in GCC's
// vector extensions: a transform's file includes this after its own `#pragma GCC target`, which
// the functions take as their own, and the standard headers before it. Everything here has
// internal linkage, so that the files built for different extensions never share an instance.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hashes/sha2/sha512_constants.h"
#include "hashes/sha2/sha512_transform.h"

namespace {

using TSha512Vector = std::uint64_t __attribute__((vector_size(16)));

template <int N>
inline TSha512Vector Rotr(TSha512Vector x) {
    return x >> N | x << (64 - N);
}

inline std::uint64_t BigEndianWord(const std::uint8_t* p) {
    std::uint64_t x;
    std::memcpy(&x, p, sizeof x);
    return __builtin_bswap64(x);
}

// Ch and Maj in the forms of sha2_portable.h, written again here: an instance of those templates
// for this vector type would not have internal linkage, so the files built for SSE2 and for AVX
// would share one, built for either. kw is the round's constant plus its message word.
__attribute__((always_inline)) inline void VectorRound(TSha512Vector a, TSha512Vector b,
                                                       TSha512Vector c, TSha512Vector& d,
                                                       TSha512Vector e, TSha512Vector f,
                                                       TSha512Vector g, TSha512Vector& h,
                                                       TSha512Vector kw) {
    const TSha512Vector t1 =
        h + kw + (g ^ (e & (f ^ g))) + (Rotr<14>(e) ^ Rotr<18>(e) ^ Rotr<41>(e));
    d += t1;
    h = t1 + (Rotr<28>(a) ^ Rotr<34>(a) ^ Rotr<39>(a)) + ((a & b) | (c & (a | b)));
}

// The round constants plus the message words of one block, two rounds per register.
inline void VectorSchedule(TSha512Vector (&kw)[40], const std::uint8_t* block) {
    using V = TSha512Vector;
    V w[40];
    for (int j = 0; j < 8; ++j)
        w[j] = V{BigEndianWord(block + 16 * j), BigEndianWord(block + 16 * j + 8)};
    // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16] for t = 2j and 2j + 1 at once.
    for (int j = 8; j < 40; ++j) {
        const V w7 = __builtin_shuffle(w[j - 4], w[j - 3], V{1, 2});
        const V w15 = __builtin_shuffle(w[j - 8], w[j - 7], V{1, 2});
        const V s0 = Rotr<1>(w15) ^ Rotr<8>(w15) ^ (w15 >> 7);
        const V s1 = Rotr<19>(w[j - 1]) ^ Rotr<61>(w[j - 1]) ^ (w[j - 1] >> 6);
        w[j] = s1 + w7 + s0 + w[j - 8];
    }
    for (int j = 0; j < 40; ++j)
        kw[j] = w[j] + V{kSha512RoundConstants[2 * j], kSha512RoundConstants[2 * j + 1]};
}

inline void Sha512VectorBlocks(TSha512State& state, const std::uint8_t* blocks, std::size_t count) {
    using V = TSha512Vector;
    V a{state.H[0]}, b{state.H[1]}, c{state.H[2]}, d{state.H[3]};
    V e{state.H[4]}, f{state.H[5]}, g{state.H[6]}, h{state.H[7]};
    for (std::size_t n = 0; n < count; ++n) {
        V kw[40];
        VectorSchedule(kw, blocks + 128 * n);
        const V a0 = a, b0 = b, c0 = c, d0 = d, e0 = e, f0 = f, g0 = g, h0 = h;
        // Eight rounds with the names turned one place each, so that after eight they stand where
        // they started. A round's sum goes in the low lane by itself.
#pragma GCC unroll 10
        for (int t = 0; t < 40; t += 4) {
            VectorRound(a, b, c, d, e, f, g, h, V{kw[t][0]});
            VectorRound(h, a, b, c, d, e, f, g, V{kw[t][1]});
            VectorRound(g, h, a, b, c, d, e, f, V{kw[t + 1][0]});
            VectorRound(f, g, h, a, b, c, d, e, V{kw[t + 1][1]});
            VectorRound(e, f, g, h, a, b, c, d, V{kw[t + 2][0]});
            VectorRound(d, e, f, g, h, a, b, c, V{kw[t + 2][1]});
            VectorRound(c, d, e, f, g, h, a, b, V{kw[t + 3][0]});
            VectorRound(b, c, d, e, f, g, h, a, V{kw[t + 3][1]});
        }
        a += a0;
        b += b0;
        c += c0;
        d += d0;
        e += e0;
        f += f0;
        g += g0;
        h += h0;
    }
    state = {{a[0], b[0], c[0], d[0], e[0], f[0], g[0], h[0]}};
}

}  // namespace
