#pragma once
// MD5 of several messages at once: one message per 32-bit lane of a vector register, so that one
// instruction takes a step of 16 messages (AVX-512) or 8 (AVX2). Each lane is a separate MD5 with
// its own chaining words and its own blocks; only the steps are shared.
#include <cstddef>
#include <cstdint>

#include "digest/Hash.h"

inline constexpr int kMostMd5Lanes = 16;

// The chaining words of every lane, word by word, as the vector registers hold them.
struct TMd5Lanes {
    std::uint32_t a[kMostMd5Lanes], b[kMostMd5Lanes], c[kMostMd5Lanes], d[kMostMd5Lanes];

    TDigest Get(int lane) const { return {a[lane], b[lane], c[lane], d[lane]}; }
    void Set(int lane, const TDigest& state) {
        a[lane] = state.A;
        b[lane] = state.B;
        c[lane] = state.C;
        d[lane] = state.D;
    }
};

// Adds the transform of count blocks of each of the function's lanes into lanes: lane i's blocks
// lie one after another from blocks[i] (no alignment needed). Every lane takes count blocks, so
// a lane with nothing to do is given some other lane's blocks and its result is ignored.
using Md5LanesFunction = void (*)(TMd5Lanes& lanes, const std::uint8_t* const* blocks,
                                  std::size_t count);

// 16 lanes; only where Avx512Usable() holds.
void Md5LanesAvx512(TMd5Lanes& lanes, const std::uint8_t* const* blocks, std::size_t count);
// 8 lanes; only where Avx2Usable() holds.
void Md5LanesAvx2(TMd5Lanes& lanes, const std::uint8_t* const* blocks, std::size_t count);
// Any number of lanes, one after another with the one-message transform: for tests, and for
// driving the lane machinery where the processor has no lane transform.
void Md5LanesOneByOne(TMd5Lanes& lanes, const std::uint8_t* const* blocks, std::size_t count);

enum class TMd5LanesTransform { OneByOne, Avx2, Avx512 };
const char* Md5LanesTransformName(TMd5LanesTransform transform);

// A lane transform and what its work costs beside the one-message transform's, as timed here.
struct TMd5LaneKernel {
    TMd5LanesTransform transform = TMd5LanesTransform::OneByOne;
    Md5LanesFunction run = nullptr;
    int lanes = 0;
    // The time of one call on one block in every lane, in units of the one-message transform's
    // time for one block: a kernel of 16 lanes costing 4 does 4 times the one-message speed
    // with all lanes busy, and loses to it with 4 lanes busy or fewer.
    double relativeCost = 0;
};

// The lane transforms that pay here: those that, timed at their first use, beat the
// one-message transform with all their lanes busy (none on a processor without AVX2, or where
// it is not faster). Safe to call from any thread.
struct TMd5LaneKernels {
    TMd5LaneKernel kernel[2];
    int count = 0;
};
TMd5LaneKernels Md5LaneKernels();
// The timing's own result, whatever UseMd5LaneKernels has forced since.
TMd5LaneKernels ChosenMd5LaneKernels();
// For tests and benchmarks: makes these the kernels in use (count 0: no lanes), or with
// nullptr returns to the timing's choice. A kernel the processor cannot run is refused (false).
bool UseMd5LaneKernels(const TMd5LaneKernels* kernels);
// Whether the processor can run the transform.
bool Md5LanesUsable(TMd5LanesTransform transform);
Md5LanesFunction Md5LanesFunctionOf(TMd5LanesTransform transform);
int Md5LanesOf(TMd5LanesTransform transform);
