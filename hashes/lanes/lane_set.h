#pragma once
// Several messages of one algorithm in work at once, each in a lane of its own, fed in pieces of
// any size and digested together by the algorithm's lane transforms. A lane is refilled with a
// new message as soon as its message ends, so messages of unequal lengths keep the lanes busy.
// Each step digests the blocks all busy lanes have ready in whichever way costs least for that
// many lanes: a lane transform (several calls of a narrow one, or one of a wide one) or the
// one-message transform lane by lane, which wins when few lanes are busy (one long message left
// alone, say).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "hashes/digest_algorithm.h"
#include "hashes/lanes/lane_kernels.h"

class TLaneSet {
  public:
    virtual ~TLaneSet() = default;

    // How many messages it holds at most: the widest kernel's lanes, 1 without kernels.
    virtual int Capacity() const = 0;
    virtual int Busy() const = 0;
    virtual bool IsBusy(int lane) const = 0;

    // Starts a new, empty message in a free lane (Busy() < Capacity()) and returns the lane.
    virtual int Start() = 0;
    // The busy lane has no whole block ready: it needs its message's next bytes, or its end.
    virtual bool Hungry(int lane) const = 0;
    // Lends a hungry lane its message's next count bytes. They are read in place, and must stay
    // where they are until the lane is hungry again (or dropped).
    virtual void Give(int lane, const std::uint8_t* bytes, std::size_t count) = 0;
    // Ends the message of a hungry lane and frees the lane: the lower-case hex digest of
    // everything given.
    virtual std::string Finish(int lane) = 0;
    // Frees the lane, forgetting its message.
    virtual void Drop(int lane) = 0;
    // Digests blocks of every busy lane, until at least one of them is hungry. Every busy lane
    // must have a block ready; returns the bytes digested (0 when no lane is busy).
    virtual std::size_t Step() = 0;
};

// A lane set of the algorithm with these kernels (none: every step runs the one-message
// transform), or nullptr for an algorithm without lanes. Every kernel must be one the processor
// runs (LanesUsable).
std::unique_ptr<TLaneSet> MakeLaneSet(TDigestAlgorithm algorithm, const TLaneKernels& kernels);
