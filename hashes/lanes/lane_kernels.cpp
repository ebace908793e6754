// The lane transforms of each algorithm are timed against its one-message transform at their
// first use, and kept where they beat it with all their lanes busy.
#include "hashes/lanes/lane_kernels.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <vector>

#include "hashes/fastest_transform.h"
#include "hashes/lanes/lane_algorithms.h"
#include "hashes/processor_features.h"

const char* LanesTransformName(TLanesTransform transform) {
    switch (transform) {
        case TLanesTransform::Avx512:
            return "avx512x16";
        case TLanesTransform::Avx2:
            return "avx2x8";
        case TLanesTransform::Avx512AndScalar:
            return "avx512+scalarx4";
        case TLanesTransform::Sse2:
            return "sse2x4";
        case TLanesTransform::OneByOne:
            break;
    }
    return "one-by-one";
}

int LanesOf(TLanesTransform transform) {
    switch (transform) {
        case TLanesTransform::Avx2:
            return 8;
        case TLanesTransform::Avx512AndScalar:
        case TLanesTransform::Sse2:
            return 4;
        case TLanesTransform::Avx512:
        case TLanesTransform::OneByOne:
            break;
    }
    return kMostLanes;
}

// Picks the kernel whose total cost for busy lanes is lowest, where the total is ceil(busy /
// lanes) calls times relativeCost. The one-message baseline costs busy (one unit per lane).
// Example: busy 5, an 8-lane kernel at cost 3 needs 1 call costing 3, beating 5; a 4-lane kernel
// at cost 1.5 needs 2 calls costing 3, not strictly less, so the earlier kernel stays.
int CheapestLaneKernel(const TLaneKernels& kernels, int busy) {
    // In units of the one-message transform's time for one block.
    double least = busy;
    int cheapest = -1;
    for (int i = 0; i < kernels.count; ++i) {
        const TLaneKernel& kernel = kernels.kernel[i];
        const int lanes = LanesOf(kernel.transform);
        const int calls = (busy + lanes - 1) / lanes;
        if (calls * kernel.relativeCost < least) {
            least = calls * kernel.relativeCost;
            cheapest = i;
        }
    }
    return cheapest;
}

bool HasLanes(TDigestAlgorithm algorithm) {
    return VisitLaneAlgorithm(algorithm, [](auto) {});
}

namespace {

// OneByOne needs no extension, so it always runs.
bool ProcessorRuns(TLanesTransform transform) {
    switch (transform) {
        case TLanesTransform::Avx512:
        case TLanesTransform::Avx512AndScalar:
            return Avx512Usable();
        case TLanesTransform::Avx2:
            return Avx2Usable();
        case TLanesTransform::Sse2:
            return Sse2Usable();
        case TLanesTransform::OneByOne:
            break;
    }
    return true;
}

// The blocks each lane digests in a timed turn: kTimingBlocks, as the one-message transform does,
// so that the clock measures both alike; the lanes' turn thus does lanes times the bytes. Each
// lane has blocks of its own, as in use.
template <class Algorithm, TLanesTransform Transform>
void TimedLanes(const std::uint8_t* blocks, std::size_t count) {
    // Static per instantiation: built once from the first call's blocks and count and reused
    // afterwards. Lane n's copy is the given bytes plus n (wrapping), so lanes hold different
    // messages of equal length.
    static const std::vector<std::uint8_t> own = [&] {
        std::vector<std::uint8_t> bytes(kMostLanes * count * 64);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(blocks[i % (count * 64)] + i / (count * 64));
        return bytes;
    }();
    const std::uint8_t* starts[kMostLanes];
    for (int lane = 0; lane < kMostLanes; ++lane)
        starts[lane] = own.data() + static_cast<std::size_t>(lane) * count * 64;
    // Zeroed words: the starting state does not change the work timed.
    TLaneWords<Algorithm::kWords> lanes{};
    Algorithm::Function(Transform)(lanes, starts, count);
    // The empty asm takes the state's address and clobbers memory, so the compiler cannot drop the
    // transform as having no effect.
    __asm__ volatile("" : : "g"(&lanes) : "memory");
}

template <class Algorithm>
void TimedOneMessage(const std::uint8_t* blocks, std::size_t count) {
    typename Algorithm::TState state{};
    Algorithm::Blocks(state, blocks, count);
    __asm__ volatile("" : : "g"(&state) : "memory");
}

template <class Algorithm>
TLaneKernels TimeKernels() {
    // runs[0] is the one-message transform, so best[i + 1] belongs to transforms[i].
    std::vector<TTimedTransform> runs{TimedOneMessage<Algorithm>};
    std::vector<TLanesTransform> transforms;
    // The kind arrives as an integral_constant so transform is a constant expression, usable as
    // TimedLanes' template argument.
    const auto candidate = [&](auto kind) {
        constexpr TLanesTransform transform = decltype(kind)::value;
        if (LanesUsable(Algorithm::kAlgorithm, transform)) {
            runs.push_back(TimedLanes<Algorithm, transform>);
            transforms.push_back(transform);
        }
    };
    candidate(std::integral_constant<TLanesTransform, TLanesTransform::Avx512>{});
    candidate(std::integral_constant<TLanesTransform, TLanesTransform::Avx2>{});
    candidate(std::integral_constant<TLanesTransform, TLanesTransform::Avx512AndScalar>{});
    candidate(std::integral_constant<TLanesTransform, TLanesTransform::Sse2>{});
    TLaneKernels kernels;
    if (transforms.empty())
        return kernels;
    const std::vector<std::chrono::nanoseconds> best = BestTimes(runs);
    // Clamped to 1 ns so a zero reading cannot divide by zero.
    const double oneMessage = static_cast<double>(std::max<std::int64_t>(best[0].count(), 1));
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        TLaneKernel kernel;
        kernel.transform = transforms[i];
        kernel.relativeCost = static_cast<double>(best[i + 1].count()) / oneMessage;
        // Kept only when cheaper than running every lane one by one; an 8-lane kernel at 9 is
        // dropped. The four candidates fit kernel[4] in order.
        if (kernel.relativeCost < LanesOf(kernel.transform))
            kernels.kernel[kernels.count++] = kernel;
    }
    return kernels;
}

constexpr std::size_t kAlgorithms = kDigestAlgorithms.size();

// Guards forced and forcedKernels, which are indexed by the algorithm's enum value.
std::mutex forcedMutex;
bool forced[kAlgorithms] = {};
TLaneKernels forcedKernels[kAlgorithms];

}  // namespace

bool HasLaneTransform(TDigestAlgorithm algorithm, TLanesTransform transform) {
    bool has = false;
    VisitLaneAlgorithm(algorithm,
                       [&](auto lanes) { has = decltype(lanes)::Function(transform) != nullptr; });
    return has;
}

bool LanesUsable(TDigestAlgorithm algorithm, TLanesTransform transform) {
    return HasLaneTransform(algorithm, transform) && ProcessorRuns(transform);
}

TLaneKernels ChosenLaneKernels(TDigestAlgorithm algorithm) {
    TLaneKernels chosen;
    VisitLaneAlgorithm(algorithm, [&](auto lanes) {
        using TAlgorithm = decltype(lanes);
        // Each algorithm's timed once, at its first use.
        static const TLaneKernels timed = TimeKernels<TAlgorithm>();
        chosen = timed;
    });
    return chosen;
}

TLaneKernels LaneKernels(TDigestAlgorithm algorithm) {
    {
        // The lock ends before ChosenLaneKernels, so first-use timing runs outside the mutex.
        std::lock_guard lock(forcedMutex);
        const auto i = static_cast<std::size_t>(algorithm);
        if (forced[i])
            return forcedKernels[i];
    }
    return ChosenLaneKernels(algorithm);
}

bool UseLaneKernels(TDigestAlgorithm algorithm, const TLaneKernels* kernels) {
    if (kernels) {
        for (int i = 0; i < kernels->count; ++i) {
            // Any unusable kernel refuses the whole set before locking, leaving the earlier choice
            // in place.
            if (!LanesUsable(algorithm, kernels->kernel[i].transform))
                return false;
        }
    }
    std::lock_guard lock(forcedMutex);
    const auto i = static_cast<std::size_t>(algorithm);
    forced[i] = kernels != nullptr;
    if (kernels)
        forcedKernels[i] = *kernels;
    return true;
}
