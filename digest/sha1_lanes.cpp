// The lanes one after another with the portable transform.
#include "digest/sha1_lanes.h"

#include "digest/sha1_transform.h"

// Each of kMostLanes lanes is run in turn. Its five words are gathered into a one-message state,
// advanced by count blocks of blocks[lane], and written back.
void Sha1LanesOneByOne(TLaneWords<5>& lanes, const std::uint8_t* const* blocks, std::size_t count) {
    for (int lane = 0; lane < kMostLanes; ++lane) {
        TSha1State state;
        for (int j = 0; j < 5; ++j)
            state.H[j] = lanes.word[j][lane];
        Sha1BlocksPortable(state, blocks[lane], count);
        for (int j = 0; j < 5; ++j)
            lanes.word[j][lane] = state.H[j];
    }
}
