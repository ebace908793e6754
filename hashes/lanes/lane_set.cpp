#include "hashes/lanes/lane_set.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "hashes/lanes/lane_algorithms.h"

namespace {

template <class Algorithm>
class TLaneSetOf final : public TLaneSet {
  public:
    explicit TLaneSetOf(const TLaneKernels& kernels) : kernels_(kernels) {
        int capacity = 1;
        for (int i = 0; i < kernels_.count; ++i) {
            runs_[i] = Algorithm::Function(kernels_.kernel[i].transform);
            capacity = std::max(capacity, LanesOf(kernels_.kernel[i].transform));
        }
        lanes_.resize(static_cast<std::size_t>(capacity));
    }

    int Capacity() const override { return static_cast<int>(lanes_.size()); }
    int Busy() const override { return busy_; }
    bool IsBusy(int lane) const override { return At(lane).busy; }

    int Start() override {
        for (std::size_t i = 0; i < lanes_.size(); ++i) {
            if (!lanes_[i].busy) {
                lanes_[i] = TLane{};
                lanes_[i].busy = true;
                lanes_[i].state = Algorithm::Initial();
                ++busy_;
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    bool Hungry(int lane) const override {
        const TLane& l = At(lane);
        return l.pendingLength < 64 && l.runBlocks == 0;
    }

    void Give(int lane, const std::uint8_t* bytes, std::size_t count) override {
        TLane& l = At(lane);
        l.length += count;
        if (l.pendingLength > 0) {
            const std::size_t taken = std::min(count, 64 - l.pendingLength);
            std::memcpy(l.pending + l.pendingLength, bytes, taken);
            l.pendingLength += taken;
            bytes += taken;
            count -= taken;
        }
        l.run = bytes;
        l.runBlocks = count / 64;
        l.rest = bytes + 64 * l.runBlocks;
        l.restLength = count % 64;
        Settle(l);
    }

    std::string Finish(int lane) override {
        TLane& l = At(lane);
        TBlockFeeder::PadMessage(l.pending, l.pendingLength, l.length, Algorithm::kOrder,
                                 [&](const std::uint8_t* blocks, std::size_t count) {
                                     Algorithm::Blocks(l.state, blocks, count);
                                 });
        std::string hex = Algorithm::LowerHex(l.state);
        Drop(lane);
        return hex;
    }

    void Drop(int lane) override {
        TLane& l = At(lane);
        if (l.busy)
            --busy_;
        l = TLane{};
    }

    std::size_t Step() override;

  private:
    struct TLane {
        bool busy = false;
        typename Algorithm::TState state{};
        std::uint64_t length = 0;  // bytes given
        // Bytes after the last whole block handed on; a whole block when pendingLength is 64.
        std::uint8_t pending[64] = {};
        std::size_t pendingLength = 0;
        const std::uint8_t* run = nullptr;  // whole blocks lent, not yet digested
        std::size_t runBlocks = 0;
        const std::uint8_t* rest = nullptr;  // the lent bytes after the run, fewer than 64
        std::size_t restLength = 0;
    };

    TLane& At(int lane) { return lanes_[static_cast<std::size_t>(lane)]; }
    const TLane& At(int lane) const { return lanes_[static_cast<std::size_t>(lane)]; }

    // The next blocks a lane digests: its pending block, when whole, else its run.
    static const std::uint8_t* NextBlocks(const TLane& lane, std::size_t& count) {
        if (lane.pendingLength == 64) {
            count = 1;
            return lane.pending;
        }
        count = lane.runBlocks;
        return lane.run;
    }

    static void Advance(TLane& lane, std::size_t blocks) {
        if (lane.pendingLength == 64) {
            lane.pendingLength = 0;
        } else {
            lane.run += 64 * blocks;
            lane.runBlocks -= blocks;
        }
        Settle(lane);
    }

    // Moves the rest of a piece into pending once the blocks before it are digested.
    static void Settle(TLane& lane) {
        // With a part block pending, every byte given went into it, so nothing rests.
        if (lane.pendingLength < 64 && lane.runBlocks == 0 && lane.restLength > 0) {
            std::memcpy(lane.pending, lane.rest, lane.restLength);
            lane.pendingLength = lane.restLength;
            lane.restLength = 0;
        }
    }

    TLaneKernels kernels_;
    // The run of each kernel, in the kernels' order.
    LanesFunction<Algorithm::kWords> runs_[std::extent_v<decltype(TLaneKernels::kernel)>] = {};
    std::vector<TLane> lanes_;
    int busy_ = 0;
};

template <class Algorithm>
std::size_t TLaneSetOf<Algorithm>::Step() {
    TLane* busyLanes[kMostLanes];
    std::size_t busyCount = 0;
    for (TLane& lane : lanes_) {
        if (lane.busy)
            busyLanes[busyCount++] = &lane;
    }
    const std::span<TLane*> busy(busyLanes, busyCount);
    if (busy.empty())
        return 0;
    std::size_t bytes = 0;
    const int kernelIndex = CheapestLaneKernel(kernels_, static_cast<int>(busy.size()));
    if (kernelIndex < 0) {
        // Each lane's ready blocks in one call: one message at a time costs the same whatever
        // the others have ready.
        for (TLane* lane : busy) {
            std::size_t count = 0;
            const std::uint8_t* blocks = NextBlocks(*lane, count);
            Algorithm::Blocks(lane->state, blocks, count);
            Advance(*lane, count);
            bytes += 64 * count;
        }
        return bytes;
    }
    // As many blocks as every busy lane has ready, in calls of the kernel's width.
    std::size_t count = SIZE_MAX;
    for (const TLane* lane : busy) {
        std::size_t ready = 0;
        NextBlocks(*lane, ready);
        count = std::min(count, ready);
    }
    const auto lanes = static_cast<std::size_t>(LanesOf(kernels_.kernel[kernelIndex].transform));
    const LanesFunction<Algorithm::kWords> run = runs_[kernelIndex];
    for (std::size_t first = 0; first < busy.size(); first += lanes) {
        const std::size_t width = std::min(busy.size() - first, lanes);
        TLaneWords<Algorithm::kWords> states;
        const std::uint8_t* blocks[kMostLanes];
        for (int i = 0; i < kMostLanes; ++i) {
            // A position with no message of its own repeats the chunk's first: its result is
            // never read back.
            const TLane& lane = *busy[first + (static_cast<std::size_t>(i) < width ? i : 0)];
            std::size_t ready = 0;
            blocks[i] = NextBlocks(lane, ready);
            for (int j = 0; j < Algorithm::kWords; ++j)
                states.word[j][i] = lane.state[static_cast<std::size_t>(j)];
        }
        run(states, blocks, count);
        for (std::size_t i = 0; i < width; ++i) {
            for (int j = 0; j < Algorithm::kWords; ++j)
                busy[first + i]->state[static_cast<std::size_t>(j)] = states.word[j][i];
        }
    }
    for (TLane* lane : busy)
        Advance(*lane, count);
    return busy.size() * count * 64;
}

}  // namespace

std::unique_ptr<TLaneSet> MakeLaneSet(TDigestAlgorithm algorithm, const TLaneKernels& kernels) {
    std::unique_ptr<TLaneSet> set;
    VisitLaneAlgorithm(algorithm, [&](auto lanes) {
        set = std::make_unique<TLaneSetOf<decltype(lanes)>>(kernels);
    });
    return set;
}
