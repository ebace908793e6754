// Which lane transforms the digests use: those that beat the one-message transform here, timed
// at their first use, unless a test or benchmark forced others.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "digest/fastest_transform.h"
#include "digest/md5_lanes.h"
#include "digest/md5_transform.h"
#include "digest/processor_features.h"

// Chooses the lane transforms the digests use. At first use, each wide transform the processor can
// run is timed against the one-message transform and kept only if it wins with all its lanes busy;
// a test can force another set until it passes nullptr. The remaining functions map a transform to
// its name, function, lane count and usability, and the one-by-one fallback runs the one-message
// transform on each of the 16 lanes in turn.
void Md5LanesOneByOne(TMd5Lanes& lanes, const std::uint8_t* const* blocks, std::size_t count) {
    for (int lane = 0; lane < kMostMd5Lanes; ++lane) {
        TDigest state = lanes.Get(lane);
        Md5Blocks()(state, blocks[lane], count);
        lanes.Set(lane, state);
    }
}

const char* Md5LanesTransformName(TMd5LanesTransform transform) {
    switch (transform) {
        case TMd5LanesTransform::Avx512:
            return "avx512x16";
        case TMd5LanesTransform::Avx2:
            return "avx2x8";
        case TMd5LanesTransform::OneByOne:
            break;
    }
    return "one-by-one";
}

bool Md5LanesUsable(TMd5LanesTransform transform) {
    switch (transform) {
        case TMd5LanesTransform::Avx512:
            return Avx512Usable();
        case TMd5LanesTransform::Avx2:
            return Avx2Usable();
        case TMd5LanesTransform::OneByOne:
            break;
    }
    return true;
}

Md5LanesFunction Md5LanesFunctionOf(TMd5LanesTransform transform) {
    switch (transform) {
        case TMd5LanesTransform::Avx512:
            return Md5LanesAvx512;
        case TMd5LanesTransform::Avx2:
            return Md5LanesAvx2;
        case TMd5LanesTransform::OneByOne:
            break;
    }
    return Md5LanesOneByOne;
}

// Only AVX2 has 8 lanes; AVX-512 and the one-by-one fallback both count 16.
int Md5LanesOf(TMd5LanesTransform transform) {
    return transform == TMd5LanesTransform::Avx2 ? 8 : kMostMd5Lanes;
}

namespace {

// The blocks each lane digests in a timed turn: kTimingBlocks, as the one-message transform
// does, so that the clock measures both alike; the lanes' turn thus does lanes times the bytes.
// Each lane has blocks of its own, as in use.
template <TMd5LanesTransform Transform>
void TimedLanes(const std::uint8_t* blocks, std::size_t count) {
    // Built once, at the first call, from that call's blocks. Each lane's copy adds the lane
    // number to every byte (lane 2's bytes are the originals plus 2, wrapping at 256), so the
    // lanes digest different data.
    static const std::vector<std::uint8_t> own = [&] {
        std::vector<std::uint8_t> bytes(kMostMd5Lanes * count * 64);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(blocks[i % (count * 64)] + i / (count * 64));
        return bytes;
    }();
    const std::uint8_t* starts[kMostMd5Lanes];
    for (int lane = 0; lane < kMostMd5Lanes; ++lane)
        starts[lane] = own.data() + static_cast<std::size_t>(lane) * count * 64;
    TMd5Lanes lanes{};
    Md5LanesFunctionOf(Transform)(lanes, starts, count);
    // The empty asm with a memory clobber makes the result look used, so the compiler cannot drop
    // the timed work.
    __asm__ volatile("" : : "g"(&lanes) : "memory");
}

void TimedOneMessage(const std::uint8_t* blocks, std::size_t count) {
    TDigest state{};
    Md5Blocks()(state, blocks, count);
    __asm__ volatile("" : : "g"(&state) : "memory");
}

TMd5LaneKernels TimeKernels() {
    // The one-message run goes first, so best[0] is its time and best[i + 1] belongs to
    // transforms[i].
    std::vector<TTimedTransform> runs{TimedOneMessage};
    std::vector<TMd5LanesTransform> transforms;
    if (Avx512Usable()) {
        runs.push_back(TimedLanes<TMd5LanesTransform::Avx512>);
        transforms.push_back(TMd5LanesTransform::Avx512);
    }
    if (Avx2Usable()) {
        runs.push_back(TimedLanes<TMd5LanesTransform::Avx2>);
        transforms.push_back(TMd5LanesTransform::Avx2);
    }
    TMd5LaneKernels kernels;
    if (transforms.empty())
        return kernels;
    const std::vector<std::chrono::nanoseconds> best = BestTimes(runs);
    // Clamped to at least 1 ns so the divisions below never divide by zero.
    const double oneMessage = static_cast<double>(std::max<std::int64_t>(best[0].count(), 1));
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        TMd5LaneKernel kernel;
        kernel.transform = transforms[i];
        kernel.run = Md5LanesFunctionOf(transforms[i]);
        kernel.lanes = Md5LanesOf(transforms[i]);
        // A 16-lane kernel timed at 4 times the one-message time costs 4. It is kept because 4 <
        // 16, and it beats the one-message transform only when more than 4 lanes are busy.
        kernel.relativeCost = static_cast<double>(best[i + 1].count()) / oneMessage;
        if (kernel.relativeCost < kernel.lanes)
            kernels.kernel[kernels.count++] = kernel;
    }
    return kernels;
}

std::mutex forcedMutex;
bool forced = false;
TMd5LaneKernels forcedKernels;

}  // namespace

TMd5LaneKernels ChosenMd5LaneKernels() {
    // Timed once; a function-local static is initialised safely even when several threads call at
    // once.
    static const TMd5LaneKernels chosen = TimeKernels();
    return chosen;
}

TMd5LaneKernels Md5LaneKernels() {
    {
        // The lock keeps this read consistent with UseMd5LaneKernels writing forced and
        // forcedKernels, and the kernels are returned by value.
        std::lock_guard lock(forcedMutex);
        if (forced)
            return forcedKernels;
    }
    return ChosenMd5LaneKernels();
}

bool UseMd5LaneKernels(const TMd5LaneKernels* kernels) {
    if (kernels) {
        // Every kernel is checked before anything is stored, so a refused set leaves the current
        // choice unchanged.
        for (int i = 0; i < kernels->count; ++i) {
            if (!Md5LanesUsable(kernels->kernel[i].transform))
                return false;
        }
    }
    std::lock_guard lock(forcedMutex);
    forced = kernels != nullptr;
    if (kernels)
        forcedKernels = *kernels;
    return true;
}
