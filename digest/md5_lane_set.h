#pragma once
// Several MD5 messages in work at once, each in a lane of its own, fed in pieces of any size and
// digested together by the lane transforms. A lane is refilled with a new message as soon as its
// message ends, so messages of unequal lengths keep the lanes busy. Each step digests the blocks
// all busy lanes have ready in whichever way costs least for that many lanes: a lane transform
// (several calls of a narrow one, or one of a wide one) or the one-message transform lane by
// lane, which wins when few lanes are busy (one long message left alone, say).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "digest/md5_lanes.h"

class TMd5LaneSet {
  public:
    // kernels may be empty: every step then runs the one-message transform.
    explicit TMd5LaneSet(const TMd5LaneKernels& kernels);

    // How many messages it holds at most: the widest kernel's lanes, 1 without kernels.
    int Capacity() const { return static_cast<int>(lanes_.size()); }
    int Busy() const { return busy_; }
    bool IsBusy(int lane) const { return lanes_[static_cast<std::size_t>(lane)].busy; }

    // Starts a new, empty message in a free lane (Busy() < Capacity()) and returns the lane.
    int Start();
    // The busy lane has no whole block ready: it needs its message's next bytes, or its end.
    bool Hungry(int lane) const;
    // Lends a hungry lane its message's next count bytes. They are read in place, and must stay
    // where they are until the lane is hungry again (or dropped).
    void Give(int lane, const std::uint8_t* bytes, std::size_t count);
    // Ends the message of a hungry lane and frees the lane: the lower-case hex digest of
    // everything given.
    std::string Finish(int lane);
    // Frees the lane, forgetting its message.
    void Drop(int lane);
    // Digests blocks of every busy lane, until at least one of them is hungry. Every busy lane
    // must have a block ready; returns the bytes digested (0 when no lane is busy).
    std::size_t Step();

  private:
    struct TLane {
        bool busy = false;
        TDigest state;
        std::uint64_t length = 0;  // bytes given
        // Bytes after the last whole block handed on; a whole block when pendingLength is 64.
        std::uint8_t pending[64] = {};
        std::size_t pendingLength = 0;
        const std::uint8_t* run = nullptr;  // whole blocks lent, not yet digested
        std::size_t runBlocks = 0;
        const std::uint8_t* rest = nullptr;  // the lent bytes after the run, fewer than 64
        std::size_t restLength = 0;
    };
    // The next blocks a lane digests: its pending block, when whole, else its run.
    static const std::uint8_t* NextBlocks(const TLane& lane, std::size_t& count);
    static void Advance(TLane& lane, std::size_t blocks);
    // Moves the rest of a piece into pending once the blocks before it are digested.
    static void Settle(TLane& lane);
    // The kernel that digests a block in each of busy lanes at least cost, or -1 when the
    // one-message transform does.
    int CheapestKernel(int busy) const;

    TMd5LaneKernels kernels_;
    std::vector<TLane> lanes_;
    int busy_ = 0;
};
