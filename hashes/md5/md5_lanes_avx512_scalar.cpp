// MD5 of 4 messages at once on both halves of a core: two messages in the lanes of a vector
// register, a block at a time, and two in the general registers, two blocks at a time, their
// steps interleaved in one instruction stream so that the vector unit and the integer unit work
// through their own dependency chains side by side.
//
// Every MD5 step waits on the one before, so one message goes only as fast as its chain's
// latency. Where vector instructions take two cycles each (Zen 5), a step in a vector takes 8
// cycles and a step in the general registers about 4.5: lanes of vector registers win by their
// number, but each of few messages crawls, and a drop of a few files a core waits on the crawl.
// Here the general registers carry two of four messages at about their own speed while the vector
// carries the other two, and the pairs trade places every turn: each message advances three
// blocks every two turns, where a vector alone takes it two. Only these functions are built for
// AVX-512; the program chooses this at run time, by timing, and only where it pays.
#include "hashes/md5/md5_lanes.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#include <cstring>
#include <utility>

#include "hashes/lanes/lane_algorithms.h"
#include "hashes/md5/md5_scalar_steps.h"
#include "hashes/md5/md5_steps.h"

#define VARROW_AVX512_SCALAR __attribute__((target("avx512f,avx512vl")))
#define VARROW_ALWAYS_INLINE __attribute__((always_inline)) inline

namespace {

using u32 = std::uint32_t;

enum TRound { F, G, H, I };

struct TStepRow {
    TRound round;
    int word;
    u32 constant;
    int shift;
};

constexpr TStepRow kSteps[64] = {
#define VARROW_STEP_ROW(fn, a, b, c, d, k, t, s) {fn, k, t, s},
    VARROW_MD5_STEPS(VARROW_STEP_ROW)
#undef VARROW_STEP_ROW
};

// The truth tables of the round functions of b, c and d, as in md5_lanes_avx512.cpp.
constexpr int kTruthTable[4] = {0xCA, 0xE4, 0x96, 0x39};

// The chaining word that plays role r (0 to 3: a to d) in step n: step n computes word
// (4 - n % 4) % 4, as the steps' rotating names say.
constexpr int Role(int n, int r) {
    return (r - n % 4 + 4) % 4;
}

// Two messages' chaining word in lanes 0 and 1 of a vector, and back.
VARROW_AVX512_SCALAR VARROW_ALWAYS_INLINE __m128i Pair(u32 lane0, u32 lane1) {
    return _mm_insert_epi32(_mm_cvtsi32_si128(static_cast<int>(lane0)), static_cast<int>(lane1), 1);
}
VARROW_AVX512_SCALAR VARROW_ALWAYS_INLINE u32 Lane0(__m128i pair) {
    return static_cast<u32>(_mm_cvtsi128_si32(pair));
}
VARROW_AVX512_SCALAR VARROW_ALWAYS_INLINE u32 Lane1(__m128i pair) {
    return static_cast<u32>(_mm_extract_epi32(pair, 1));
}

// The message words of a block of each of the messages at p0 and p1: w[k] holds word k of each
// in lanes 0 and 1 (lanes 2 and 3 hold whatever comes, and are never read back).
VARROW_AVX512_SCALAR VARROW_ALWAYS_INLINE void VectorWords(__m128i* w, const std::uint8_t* p0,
                                                           const std::uint8_t* p1) {
    for (int q = 0; q < 4; ++q) {
        const __m128i l0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + 16 * q));
        const __m128i l1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + 16 * q));
        const __m128i low = _mm_unpacklo_epi32(l0, l1);
        const __m128i high = _mm_unpackhi_epi32(l0, l1);
        w[4 * q] = low;
        w[4 * q + 1] = _mm_unpackhi_epi64(low, low);
        w[4 * q + 2] = high;
        w[4 * q + 3] = _mm_unpackhi_epi64(high, high);
    }
}

// Step N in lanes 0 and 1 of x, of the block whose words are w.
template <int N>
VARROW_AVX512_SCALAR VARROW_ALWAYS_INLINE void VectorStep(__m128i* x, const __m128i* w) {
    constexpr TStepRow row = kSteps[N];
    __m128i& a = x[Role(N, 0)];
    const __m128i b = x[Role(N, 1)], c = x[Role(N, 2)], d = x[Role(N, 3)];
    // The constant in the lanes that count only: a constant from memory, where one in all four
    // would be broadcast from a general register, which the other messages need.
    const __m128i constant =
        _mm_set_epi32(0, 0, static_cast<int>(row.constant), static_cast<int>(row.constant));
    // As in md5_lanes_avx512.cpp: the sum that does not wait for b is held as computed.
    a = _mm_add_epi32(a, _mm_add_epi32(w[row.word], constant));
    __asm__("" : "+v"(a));
    a = _mm_add_epi32(a, _mm_ternarylogic_epi32(b, c, d, kTruthTable[row.round]));
    a = _mm_add_epi32(b, _mm_rol_epi32(a, row.shift));
}

// Step N % 64 of block N / 64 of the message at p, in the general registers x; start keeps the
// state before the block.
template <int N>
VARROW_ALWAYS_INLINE void ScalarStep(u32* x, u32* start, const std::uint8_t* p) {
    constexpr int n = N % 64;
    constexpr TStepRow row = kSteps[n];
    if constexpr (n == 0) {
        for (int i = 0; i < 4; ++i)
            start[i] = x[i];
    }
    u32& a = x[Role(n, 0)];
    const u32 b = x[Role(n, 1)], c = x[Role(n, 2)], d = x[Role(n, 3)];
    u32 word;
    std::memcpy(&word, p + 64 * (N / 64) + 4 * row.word, 4);
    const u32 xt = word + row.constant;
    if constexpr (row.round == F)
        Md5StepF(a, b, c, d, xt, row.shift);
    else if constexpr (row.round == G)
        Md5StepG(a, b, c, d, xt, row.shift);
    else if constexpr (row.round == H)
        Md5StepH(a, b, c, d, xt, row.shift);
    else
        Md5StepI(a, b, c, d, xt, row.shift);
    if constexpr (n == 63) {
        // One word at a time: GCC would otherwise add the four in a vector register, through
        // memory, on the chain the next block waits on.
        for (int i = 0; i < 4; ++i) {
            x[i] += start[i];
            __asm__("" : "+r"(x[i]));
        }
    }
}

// The four messages: two in lanes 0 and 1 of the vector, two in the general registers.
struct TFour {
    __m128i vector[4];
    u32 scalar[2][4];
    // The next blocks of the vector's messages and of the general registers' ones.
    const std::uint8_t* vectorBlocks[2];
    const std::uint8_t* scalarBlocks[2];
};

// Vector step N (when WithVector) beside the steps of the general registers' messages that go
// with it: ScalarBlocks of their blocks for each of the vector's, the two messages' steps in turn.
template <int ScalarBlocks, bool WithVector, int N>
VARROW_AVX512_SCALAR VARROW_ALWAYS_INLINE void TurnStep(TFour& four, const __m128i* w,
                                                        u32 (&start)[2][4],
                                                        const std::uint8_t* const (&p)[2]) {
    // The vector's step amid the others'.
    if constexpr (ScalarBlocks == 2) {
        ScalarStep<2 * N>(four.scalar[0], start[0], p[0]);
        ScalarStep<2 * N>(four.scalar[1], start[1], p[1]);
        if constexpr (WithVector)
            VectorStep<N>(four.vector, w);
        ScalarStep<2 * N + 1>(four.scalar[0], start[0], p[0]);
        ScalarStep<2 * N + 1>(four.scalar[1], start[1], p[1]);
    } else {
        if constexpr (WithVector)
            VectorStep<N>(four.vector, w);
        ScalarStep<N>(four.scalar[0], start[0], p[0]);
        ScalarStep<N>(four.scalar[1], start[1], p[1]);
    }
}

// A block of the vector's messages (when WithVector) and ScalarBlocks of each of the general
// registers' messages.
template <int ScalarBlocks, bool WithVector, int... N>
VARROW_AVX512_SCALAR VARROW_ALWAYS_INLINE void Turn(TFour& four, std::integer_sequence<int, N...>) {
    __m128i w[16];
    if constexpr (WithVector)
        VectorWords(w, four.vectorBlocks[0], four.vectorBlocks[1]);
    const __m128i* x = four.vector;
    const __m128i x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3];
    const std::uint8_t* const p[2] = {four.scalarBlocks[0], four.scalarBlocks[1]};
    u32 start[2][4];
    (TurnStep<ScalarBlocks, WithVector, N>(four, w, start, p), ...);
    if constexpr (WithVector) {
        four.vector[0] = _mm_add_epi32(four.vector[0], x0);
        four.vector[1] = _mm_add_epi32(four.vector[1], x1);
        four.vector[2] = _mm_add_epi32(four.vector[2], x2);
        four.vector[3] = _mm_add_epi32(four.vector[3], x3);
        four.vectorBlocks[0] += 64;
        four.vectorBlocks[1] += 64;
    }
    four.scalarBlocks[0] += 64 * ScalarBlocks;
    four.scalarBlocks[1] += 64 * ScalarBlocks;
}

template <int ScalarBlocks, bool WithVector>
VARROW_AVX512_SCALAR VARROW_ALWAYS_INLINE void Turn(TFour& four) {
    Turn<ScalarBlocks, WithVector>(four, std::make_integer_sequence<int, 64>{});
}

// The pairs trade places: the vector's messages go to the general registers, and theirs to it.
VARROW_AVX512_SCALAR VARROW_ALWAYS_INLINE void Trade(TFour& four) {
    for (int j = 0; j < 4; ++j) {
        const __m128i vector = four.vector[j];
        four.vector[j] = Pair(four.scalar[0][j], four.scalar[1][j]);
        four.scalar[0][j] = Lane0(vector);
        four.scalar[1][j] = Lane1(vector);
    }
    std::swap(four.vectorBlocks, four.scalarBlocks);
}

// The last one or two blocks of each message, where the turns of three leave them. By value, so
// that the turns' own messages never need an address and stay in registers.
VARROW_AVX512_SCALAR __attribute__((noinline)) TFour LastBlocks(TFour four, std::size_t count) {
    if (count == 1) {
        Turn<1, true>(four);
    } else {
        // The general registers' pair takes two, then the vector's pair its second.
        Turn<2, true>(four);
        Trade(four);
        Turn<1, false>(four);
        Trade(four);
    }
    return four;
}

}  // namespace

VARROW_AVX512_SCALAR void Md5LanesAvx512AndScalar(TLaneWords<4>& lanes,
                                                  const std::uint8_t* const* blocks,
                                                  std::size_t count) {
    // Lanes 0 and 1 start in the vector, 2 and 3 in the general registers.
    TFour four;
    for (int j = 0; j < 4; ++j) {
        four.vector[j] = Pair(lanes.word[j][0], lanes.word[j][1]);
        four.scalar[0][j] = lanes.word[j][2];
        four.scalar[1][j] = lanes.word[j][3];
    }
    four.vectorBlocks[0] = blocks[0];
    four.vectorBlocks[1] = blocks[1];
    four.scalarBlocks[0] = blocks[2];
    four.scalarBlocks[1] = blocks[3];
    // Every two turns take each message three blocks on, and put the pairs back where they were.
    for (std::size_t turn = 0; turn < count / 3 * 2; ++turn) {
        Turn<2, true>(four);
        Trade(four);
    }
    if (count % 3 != 0)
        four = LastBlocks(four, count % 3);
    for (int j = 0; j < 4; ++j) {
        lanes.word[j][0] = Lane0(four.vector[j]);
        lanes.word[j][1] = Lane1(four.vector[j]);
        lanes.word[j][2] = four.scalar[0][j];
        lanes.word[j][3] = four.scalar[1][j];
    }
}

#else

#include "hashes/lanes/lane_algorithms.h"

// Never chosen where the processor is not x86.
void Md5LanesAvx512AndScalar(TLaneWords<4>& lanes, const std::uint8_t* const* blocks,
                             std::size_t count) {
    LanesOneByOne<TMd5LaneAlgorithm>(lanes, blocks, count);
}

#endif
