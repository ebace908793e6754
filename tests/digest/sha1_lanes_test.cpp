// The SHA-1 lane transforms against the one-message transform, lane by lane.
#include "digest/sha1_lanes.h"

#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "digest/processor_features.h"
#include "digest/sha1_transform.h"
#include "tests/digest/buffered_memory_streams.h"

namespace {

// A transform's name, its lane function, the number of lanes it covers and a check of whether the
// processor can run it.
struct TSha1LanesCase {
    const char* name;
    LanesFunction<5> run;
    int width;
    bool (*usable)();
};

// The one-by-one transform runs anywhere.
bool Always() {
    return true;
}

// The AVX2 transform covers 8 lanes, and the others cover all kMostLanes.
const TSha1LanesCase kTransforms[] = {
    {"one-by-one", Sha1LanesOneByOne, kMostLanes, Always},
    {"avx2x8", Sha1LanesAvx2, 8, Avx2Usable},
    {"avx512x16", Sha1LanesAvx512, kMostLanes, Avx512Usable},
};

}  // namespace

TEST(Sha1Lanes, EveryLaneOfEveryTransformIsTheOneMessageTransformOfItsOwnBlocks) {
    std::mt19937 random(20);
    for (const TSha1LanesCase& transform : kTransforms) {
        if (!transform.usable()) {
            std::cout << "skipped " << transform.name << '\n';
            continue;
        }
        for (std::size_t count : {1u, 2u, 3u, 7u}) {
            std::vector<std::string> bytes;
            // Zero-initialised, so any lane beyond the transform's width holds a null block
            // pointer.
            const std::uint8_t* blocks[kMostLanes] = {};
            TLaneWords<5> lanes;
            std::vector<TSha1State> expected;
            for (int lane = 0; lane < kMostLanes; ++lane) {
                // Each lane its own state and blocks, at no particular alignment.
                TSha1State state;
                for (std::uint32_t& word : state.H)
                    word = static_cast<std::uint32_t>(random());
                // The words are stored transposed, word j of every lane side by side, which is the
                // layout the lane functions take.
                for (int j = 0; j < 5; ++j)
                    lanes.word[j][lane] = state.H[j];
                if (lane < transform.width) {
                    // The seven spare bytes let a lane start at offset 1 to 7 and still hold count
                    // blocks. For example, with count 3 the string has 199 bytes, and offset 7
                    // reads up to byte 198.
                    bytes.push_back(RandomBytes(64 * count + 7, random));
                    blocks[lane] = reinterpret_cast<const std::uint8_t*>(bytes.back().data()) +
                                   static_cast<std::size_t>(lane % 7 + 1);
                    // Only covered lanes advance. Every other lane's expected state stays at its
                    // random start.
                    Sha1BlocksPortable(state, blocks[lane], count);
                }
                // A transform of fewer lanes neither reads the others' blocks (null here) nor
                // touches their words.
                expected.push_back(state);
            }
            transform.run(lanes, blocks, count);
            // All kMostLanes lanes are checked, so a narrow transform that writes past its width
            // fails here.
            for (int lane = 0; lane < kMostLanes; ++lane) {
                for (int j = 0; j < 5; ++j) {
                    EXPECT_EQ(lanes.word[j][lane], expected[static_cast<std::size_t>(lane)].H[j])
                        << transform.name << " lane " << lane << " word " << j << ", " << count
                        << " blocks";
                }
            }
        }
    }
}
