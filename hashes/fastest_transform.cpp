#include "hashes/fastest_transform.h"

#include <algorithm>
#include <chrono>
#include <vector>

std::vector<std::chrono::nanoseconds> BestTimes(std::span<const TTimedTransform> candidates) {
    std::vector<std::uint8_t> blocks(kTimingBlocks * 64);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<std::uint8_t>(i * 167 + 13);
    for (const TTimedTransform run : candidates)
        run(blocks.data(), kTimingBlocks);

    using Clock = std::chrono::steady_clock;
    std::vector<Clock::duration> best(candidates.size(), Clock::duration::max());
    // Many short turns rather than a few long ones: on a busy machine, or right after the thread
    // moved to another processor, speed wavers for tens of microseconds at a time, and two
    // transforms 10% apart were told apart only by the best of many turns.
    constexpr int kRounds = 16;
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const Clock::time_point start = Clock::now();
            candidates[i](blocks.data(), kTimingBlocks);
            best[i] = std::min(best[i], Clock::now() - start);
        }
    }
    std::vector<std::chrono::nanoseconds> times;
    for (const Clock::duration time : best)
        times.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(time));
    return times;
}

std::size_t IndexOfFastest(std::span<const TTimedTransform> candidates) {
    if (candidates.size() < 2)
        return 0;
    const std::vector<std::chrono::nanoseconds> best = BestTimes(candidates);
    return static_cast<std::size_t>(std::min_element(best.begin(), best.end()) - best.begin());
}
