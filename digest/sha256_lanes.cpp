// The lanes one after another with the portable one-message transform.
#include "digest/sha256_lanes.h"

#include "digest/sha256_transform.h"

void Sha256LanesOneByOne(TLaneWords<8>& lanes, const std::uint8_t* const* blocks,
                         std::size_t count) {
    for (int lane = 0; lane < kMostLanes; ++lane) {
        TSha256State state;
        for (int j = 0; j < 8; ++j)
            state.H[j] = lanes.word[j][lane];
        Sha256BlocksPortable(state, blocks[lane], count);
        for (int j = 0; j < 8; ++j)
            lanes.word[j][lane] = state.H[j];
    }
}
