// The SHA-256 lane transforms against the portable one-message transform, lane by lane.
#include "digest/sha256_lanes.h"

#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "digest/processor_features.h"
#include "tests/digest/buffered_memory_streams.h"

namespace {

// usable is decided once, when the table is built, rather than through a function pointer.
struct TSha256LaneTransform {
    const char* name;
    LanesFunction<8> run;
    int lanes;
    bool usable;
};

// Gathers one lane's eight words out of the transposed word[j][lane] layout, so that a whole lane
// compares in one EXPECT_EQ.
std::array<std::uint32_t, 8> Lane(const TLaneWords<8>& lanes, int lane) {
    std::array<std::uint32_t, 8> words;
    for (int j = 0; j < 8; ++j)
        words[static_cast<std::size_t>(j)] = lanes.word[j][lane];
    return words;
}

}  // namespace

TEST(Sha256Lanes, EveryLaneOfEveryTransformIsTheOneMessageTransformOfItsOwnBlocks) {
    const TSha256LaneTransform transforms[] = {
        {"one-by-one", Sha256LanesOneByOne, kMostLanes, true},
        {"avx2x8", Sha256LanesAvx2, 8, Avx2Usable()},
        {"avx512x16", Sha256LanesAvx512, kMostLanes, Avx512Usable()},
    };
    std::mt19937 random(256);
    for (const TSha256LaneTransform& transform : transforms) {
        if (!transform.usable) {
            std::cout << "skipped " << transform.name << '\n';
            continue;
        }
        for (std::size_t count : {1u, 2u, 3u, 7u}) {
            // Unlike the SHA-1 test, every lane gets real blocks, even past the transform's width,
            // so stray reads stay in range and only writes are checked.
            std::vector<std::string> bytes(kMostLanes);
            const std::uint8_t* blocks[kMostLanes];
            TLaneWords<8> lanes;
            for (int lane = 0; lane < kMostLanes; ++lane) {
                // Each lane its own state and blocks, at every offset from 0 to 7.
                std::string& own = bytes[static_cast<std::size_t>(lane)];
                own = RandomBytes(64 * count + 7, random);
                // lane * 3 % 8 gives offsets 0, 3, 6, 1, 4, 7, 2, 5 for lanes 0 to 7, so each
                // offset occurs. The seven spare bytes keep count blocks in range.
                blocks[lane] = reinterpret_cast<const std::uint8_t*>(own.data()) + lane * 3 % 8;
                for (int j = 0; j < 8; ++j)
                    lanes.word[j][lane] = static_cast<std::uint32_t>(random());
            }
            // A lane beyond the transform's own is neither digested nor written.
            TLaneWords<8> expected = lanes;
            // expected starts as a copy of the input, and only the transform's own lanes are
            // advanced by the portable transform.
            for (int lane = 0; lane < transform.lanes; ++lane) {
                TSha256State state = Sha256LaneState(lanes, lane);
                Sha256BlocksPortable(state, blocks[lane], count);
                SetSha256LaneState(expected, lane, state);
            }
            transform.run(lanes, blocks, count);
            // Every lane is compared, so lanes the transform does not cover must come back
            // unchanged.
            for (int lane = 0; lane < kMostLanes; ++lane) {
                EXPECT_EQ(Lane(lanes, lane), Lane(expected, lane))
                    << transform.name << " lane " << lane << ", " << count << " blocks";
            }
        }
    }
}
