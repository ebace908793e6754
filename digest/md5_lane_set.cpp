/*
 * Digests several MD5 messages side by side, one per lane, using the cheapest of the given
 * many-lane kernels or one message at a time. A caller Starts a lane, Gives it bytes whenever it
 * is Hungry, calls Step to digest blocks, and then Finishes or Drops the lane. Give keeps pointers
 * into the caller's bytes, so those bytes must stay valid until the lane is Hungry again. Each
 * lane digests a completed held block first, then the whole blocks of its latest bytes where they
 * lie, and then holds their tail.
 */
#include "digest/md5_lane_set.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "digest/block_feeder.h"
#include "digest/md5_transform.h"

TMd5LaneSet::TMd5LaneSet(const TMd5LaneKernels& kernels) : kernels_(kernels) {
    int capacity = 1;
    for (int i = 0; i < kernels_.count; ++i)
        capacity = std::max(capacity, kernels_.kernel[i].lanes);
    // At least one lane, and as many as the widest kernel takes.
    lanes_.resize(static_cast<std::size_t>(capacity));
}

int TMd5LaneSet::Start() {
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        if (!lanes_[i].busy) {
            lanes_[i] = TLane{};
            lanes_[i].busy = true;
            lanes_[i].state = kMd5InitialState;
            ++busy_;
            return static_cast<int>(i);
        }
    }
    // -1 means every lane is busy.
    return -1;
}

bool TMd5LaneSet::Hungry(int lane) const {
    const TLane& l = lanes_[static_cast<std::size_t>(lane)];
    return l.pendingLength < 64 && l.runBlocks == 0;
}

void TMd5LaneSet::Give(int lane, const std::uint8_t* bytes, std::size_t count) {
    TLane& l = lanes_[static_cast<std::size_t>(lane)];
    l.length += count;
    if (l.pendingLength > 0) {
        const std::size_t taken = std::min(count, 64 - l.pendingLength);
        std::memcpy(l.pending + l.pendingLength, bytes, taken);
        l.pendingLength += taken;
        bytes += taken;
        count -= taken;
    }
    l.run = bytes;
    // e.g. 200 bytes with nothing held give 3 blocks read from bytes, then 8 bytes held once those
    // are done; with 30 held and 100 given, 34 complete the held block, then 1 block follows and 2
    // bytes are held.
    l.runBlocks = count / 64;
    l.rest = bytes + 64 * l.runBlocks;
    l.restLength = count % 64;
    Settle(l);
}

void TMd5LaneSet::Settle(TLane& lane) {
    // With a part block pending, every byte given went into it, so nothing rests.
    if (lane.pendingLength < 64 && lane.runBlocks == 0 && lane.restLength > 0) {
        std::memcpy(lane.pending, lane.rest, lane.restLength);
        lane.pendingLength = lane.restLength;
        lane.restLength = 0;
    }
}

std::string TMd5LaneSet::Finish(int lane) {
    TLane& l = lanes_[static_cast<std::size_t>(lane)];
    // Only the held bytes are padded, so blocks still waiting in the run would be left out; Finish
    // expects a Hungry lane.
    TBlockFeeder::PadMessage(l.pending, l.pendingLength, l.length, TLengthOrder::LittleEndian,
                             [&](const std::uint8_t* blocks, std::size_t count) {
                                 Md5Blocks()(l.state, blocks, count);
                             });
    const std::string hex = THash128::DigestToLowerHex(l.state);
    Drop(lane);
    return hex;
}

void TMd5LaneSet::Drop(int lane) {
    TLane& l = lanes_[static_cast<std::size_t>(lane)];
    if (l.busy)
        --busy_;
    l = TLane{};
}

const std::uint8_t* TMd5LaneSet::NextBlocks(const TLane& lane, std::size_t& count) {
    if (lane.pendingLength == 64) {
        count = 1;
        return lane.pending;
    }
    count = lane.runBlocks;
    return lane.run;
}

void TMd5LaneSet::Advance(TLane& lane, std::size_t blocks) {
    if (lane.pendingLength == 64) {
        lane.pendingLength = 0;
    } else {
        lane.run += 64 * blocks;
        lane.runBlocks -= blocks;
    }
    Settle(lane);
}

int TMd5LaneSet::CheapestKernel(int busy) const {
    // In units of the one-message transform's time for one block.
    double least = busy;
    int cheapest = -1;
    for (int i = 0; i < kernels_.count; ++i) {
        const TMd5LaneKernel& kernel = kernels_.kernel[i];
        // The busy count divided by the kernel's lanes, rounded up: 10 busy on 8 lanes take 2
        // calls.
        const int calls = (busy + kernel.lanes - 1) / kernel.lanes;
        if (calls * kernel.relativeCost < least) {
            least = calls * kernel.relativeCost;
            cheapest = i;
        }
    }
    return cheapest;
}

std::size_t TMd5LaneSet::Step() {
    TLane* busyLanes[kMostMd5Lanes];
    std::size_t busyCount = 0;
    for (TLane& lane : lanes_) {
        if (lane.busy)
            busyLanes[busyCount++] = &lane;
    }
    const std::span<TLane*> busy(busyLanes, busyCount);
    if (busy.empty())
        return 0;
    std::size_t bytes = 0;
    const int kernelIndex = CheapestKernel(static_cast<int>(busy.size()));
    if (kernelIndex < 0) {
        // Each lane's ready blocks in one call: one message at a time costs the same whatever
        // the others have ready.
        for (TLane* lane : busy) {
            std::size_t count = 0;
            const std::uint8_t* blocks = NextBlocks(*lane, count);
            Md5Blocks()(lane->state, blocks, count);
            Advance(*lane, count);
            bytes += 64 * count;
        }
        return bytes;
    }
    // As many blocks as every busy lane has ready, in calls of the kernel's width.
    std::size_t count = SIZE_MAX;
    // count is the fewest blocks any busy lane has ready, so one kernel call advances every lane
    // by the same number of blocks.
    for (const TLane* lane : busy) {
        std::size_t ready = 0;
        NextBlocks(*lane, ready);
        count = std::min(count, ready);
    }
    const TMd5LaneKernel& kernel = kernels_.kernel[kernelIndex];
    for (std::size_t first = 0; first < busy.size();
         first += static_cast<std::size_t>(kernel.lanes)) {
        const std::size_t width =
            std::min(busy.size() - first, static_cast<std::size_t>(kernel.lanes));
        TMd5Lanes states;
        const std::uint8_t* blocks[kMostMd5Lanes];
        // Every position of states and blocks is filled, whatever the kernel's width: with 10 busy
        // lanes and 8 kernel lanes, the second chunk puts lanes 8 and 9 first and repeats lane 8
        // after them.
        for (int i = 0; i < kMostMd5Lanes; ++i) {
            // A position with no message of its own repeats the chunk's first: its result is
            // never read back.
            const TLane& lane = *busy[first + (static_cast<std::size_t>(i) < width ? i : 0)];
            std::size_t ready = 0;
            blocks[i] = NextBlocks(lane, ready);
            states.Set(i, lane.state);
        }
        kernel.run(states, blocks, count);
        for (std::size_t i = 0; i < width; ++i)
            busy[first + i]->state = states.Get(static_cast<int>(i));
    }
    for (TLane* lane : busy)
        Advance(*lane, count);
    // The bytes digested: each busy lane moved on by count blocks of 64 bytes.
    return busy.size() * count * 64;
}
