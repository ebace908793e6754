#pragma once
// Which lane transforms the digests of several files at once use, for each algorithm that has
// them (MD5, SHA-1, SHA-256): those that beat the algorithm's one-message transform here with all
// their lanes busy, timed at their first use, unless a test or benchmark forced others.
#include "hashes/digest_algorithm.h"

// Avx512AndScalar (MD5's alone) carries two messages in a vector register's lanes and two in the
// general registers at once: fewer lanes, but each message faster, for when a core holds few.
// Sse2 (MD5's alone) carries four in a 128-bit register, for the same case where 256-bit
// instructions are split in two.
enum class TLanesTransform { OneByOne, Avx2, Avx512, Avx512AndScalar, Sse2 };
const char* LanesTransformName(TLanesTransform transform);
// Lanes of the transform: 8 for AVX2, 4 for AVX-512 and scalar and for SSE2, 16 for the others.
int LanesOf(TLanesTransform transform);

// A lane transform and what its work costs beside the one-message transform's, as timed here.
struct TLaneKernel {
    TLanesTransform transform = TLanesTransform::OneByOne;
    // The time of one call on one block in every lane, in units of the one-message transform's
    // time for one block: a kernel of 16 lanes costing 4 does 4 times the one-message speed with
    // all lanes busy, and loses to it with 4 lanes busy or fewer.
    double relativeCost = 0;
};

struct TLaneKernels {
    TLaneKernel kernel[4];
    int count = 0;
};

// The kernel that digests a block in each of busy lanes at least cost, or -1 when the
// one-message transform, lane by lane, costs least.
int CheapestLaneKernel(const TLaneKernels& kernels, int busy);

// Whether the algorithm has lane transforms at all.
bool HasLanes(TDigestAlgorithm algorithm);
// Whether the algorithm has a lane transform of that kind, whatever the processor runs.
bool HasLaneTransform(TDigestAlgorithm algorithm, TLanesTransform transform);
// Whether the algorithm has that lane transform and the processor can run it.
bool LanesUsable(TDigestAlgorithm algorithm, TLanesTransform transform);
// The kernels in use (none for an algorithm without lanes, or where none pays). Safe to call from
// any thread; the first call for an algorithm times its transforms.
TLaneKernels LaneKernels(TDigestAlgorithm algorithm);
// The timing's own result, whatever UseLaneKernels has forced since.
TLaneKernels ChosenLaneKernels(TDigestAlgorithm algorithm);
// For tests and benchmarks: makes these the algorithm's kernels in use (count 0: no lanes), or
// with nullptr returns to the timing's choice. A kernel the processor cannot run is refused.
bool UseLaneKernels(TDigestAlgorithm algorithm, const TLaneKernels* kernels);
