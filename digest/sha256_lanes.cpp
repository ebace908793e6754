// The lanes one after another with the portable one-message transform.
#include "digest/sha256_lanes.h"

void Sha256LanesOneByOne(TLaneWords<8>& lanes, const std::uint8_t* const* blocks,
                         std::size_t count) {
    for (int lane = 0; lane < kMostLanes; ++lane) {
        TSha256State state = Sha256LaneState(lanes, lane);
        Sha256BlocksPortable(state, blocks[lane], count);
        SetSha256LaneState(lanes, lane, state);
    }
}
