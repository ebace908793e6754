// The lane transforms against the one-message transform, lane by lane, and the lane set, which
// feeds them messages of unequal lengths in pieces and refills lanes as messages end, against a
// reference MD5.
#include "digest/md5_lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "digest/md5_lane_set.h"
#include "digest/md5_transform.h"
#include "tests/digest/buffered_memory_streams.h"
#include "tests/digest/md5_lane_configs.h"
#include "tests/digest/md5_reference.h"
#include "tests/support/memory_stream.h"

namespace {

// Uppercases every character so that the lane set's hex digest can be compared with
// ReferenceMd5Hex, which writes uppercase digits. The cast to unsigned char keeps std::toupper
// defined for bytes above 127.
std::string Upper(std::string hex) {
    std::transform(hex.begin(), hex.end(), hex.begin(), [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    return hex;
}

}  // namespace

// Each transform the processor can run gets the same random states and blocks as the portable
// one-message transform. Its results are then compared lane by lane, and a transform the processor
// cannot run is reported and passed over.
TEST(Md5Lanes, EveryLaneOfEveryTransformIsTheOneMessageTransformOfItsOwnBlocks) {
    std::mt19937 random(16);
    for (TMd5LanesTransform transform :
         {TMd5LanesTransform::OneByOne, TMd5LanesTransform::Avx2, TMd5LanesTransform::Avx512}) {
        if (!Md5LanesUsable(transform)) {
            std::cout << "skipped " << Md5LanesTransformName(transform) << '\n';
            continue;
        }
        // All kMostMd5Lanes lanes are filled below, but only the first width lanes are checked,
        // because those are the only lanes this transform covers.
        const int width = Md5LanesOf(transform);
        for (std::size_t count : {1u, 2u, 7u}) {
            std::vector<std::string> bytes;
            const std::uint8_t* blocks[kMostMd5Lanes];
            TMd5Lanes lanes;
            std::vector<TDigest> expected;
            for (int lane = 0; lane < kMostMd5Lanes; ++lane) {
                // Each lane its own state and blocks, at no particular alignment.
                bytes.push_back(RandomBytes(64 * count + 3, random));
                blocks[lane] = reinterpret_cast<const std::uint8_t*>(bytes.back().data()) +
                               static_cast<std::size_t>(lane % 4);
                // A random starting state, rather than MD5's initial one, gives every lane a
                // different state, so a transform that mixes up lanes shows it.
                const TDigest state{
                    static_cast<std::uint32_t>(random()), static_cast<std::uint32_t>(random()),
                    static_cast<std::uint32_t>(random()), static_cast<std::uint32_t>(random())};
                lanes.Set(lane, state);
                TDigest one = state;
                Md5BlocksPortable(one, blocks[lane], count);
                expected.push_back(one);
            }
            // One call runs every lane at once, and each lane is expected to end where the
            // portable transform left it.
            Md5LanesFunctionOf(transform)(lanes, blocks, count);
            for (int lane = 0; lane < width; ++lane) {
                EXPECT_EQ(lanes.Get(lane), expected[static_cast<std::size_t>(lane)])
                    << Md5LanesTransformName(transform) << " lane " << lane << ", " << count
                    << " blocks";
            }
        }
    }
}

using Md5LaneSetTest = Md5LaneConfigTest;

// Messages are started in free lanes and fed in random pieces, and each is finished once all its
// bytes are given and its lane is hungry. The digests must match the reference, and the bytes Step
// reports must add up to the messages' whole blocks.
TEST_P(Md5LaneSetTest, MessagesOfUnequalLengthsInRefilledLanesDigestAsAlone) {
    std::mt19937 random(29);
    // The lengths around a block's padding, then lengths across many blocks.
    std::vector<std::size_t> lengths{0, 55, 56, 63, 64, 65, 119, 120, 127, 128, 129, 1};
    for (int i = 0; i < 60; ++i)
        lengths.push_back(std::uniform_int_distribution<std::size_t>(0, 40000)(random));
    std::vector<std::string> messages;
    for (std::size_t length : lengths)
        messages.push_back(RandomBytes(length, random));

    // The set is built over Md5LaneKernels(), under whichever lane transforms the fixture forced
    // for this configuration.
    TMd5LaneSet set(Md5LaneKernels());
    // Which message each lane holds, and how far it has been given.
    std::vector<int> held(static_cast<std::size_t>(set.Capacity()), -1);
    std::vector<std::size_t> given(messages.size(), 0);
    std::vector<std::string> digests(messages.size());
    // next is the next message to start, done counts finished messages, and digested adds up the
    // byte counts that Step returns.
    std::size_t next = 0, done = 0, digested = 0;
    while (done < messages.size()) {
        // Refill: lanes free up at different times, so new messages join others mid-run.
        while (next < messages.size() && set.Busy() < set.Capacity()) {
            const int lane = set.Start();
            ASSERT_GE(lane, 0);
            // Start must hand out a lane that the test does not already think is held, or two
            // messages would share one lane.
            ASSERT_EQ(held[static_cast<std::size_t>(lane)], -1);
            held[static_cast<std::size_t>(lane)] = static_cast<int>(next++);
        }
        for (int lane = 0; lane < set.Capacity(); ++lane) {
            const int m = held[static_cast<std::size_t>(lane)];
            if (m < 0)
                continue;
            const std::string& message = messages[static_cast<std::size_t>(m)];
            std::size_t& at = given[static_cast<std::size_t>(m)];
            // The lane is fed until it stops being hungry. A lane that is still hungry once its
            // message has been fully given is finished and freed for the next refill.
            while (set.Hungry(lane)) {
                if (at == message.size()) {
                    digests[static_cast<std::size_t>(m)] = set.Finish(lane);
                    held[static_cast<std::size_t>(lane)] = -1;
                    ++done;
                    break;
                }
                // Pieces of any size: part blocks, whole blocks, runs of blocks.
                const std::size_t piece =
                    std::min(message.size() - at, std::uniform_int_distribution<std::size_t>(
                                                      1, random() % 2 ? 100 : 9000)(random));
                set.Give(lane, reinterpret_cast<const std::uint8_t*>(message.data()) + at, piece);
                at += piece;
            }
        }
        // Step advances the held lanes, and its return is counted in bytes, as the comparison with
        // wholeBlocks below shows.
        digested += set.Step();
    }
    // Every message was finished, so no lane may still be held.
    EXPECT_EQ(set.Busy(), 0);
    std::size_t wholeBlocks = 0;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(Upper(digests[i]), ReferenceMd5Hex(messages[i]))
            << messages[i].size() << " bytes";
        // Only the whole 64-byte blocks count. A 129-byte message adds 128, and a 55-byte one adds
        // 0.
        wholeBlocks += messages[i].size() / 64 * 64;
    }
    // Every whole block went through the steps; only the padded ends did not.
    EXPECT_EQ(digested, wholeBlocks);
}

// Bytes given to a dropped lane must not leak into the next message started in the set, whichever
// lane that message gets.
TEST_P(Md5LaneSetTest, ADroppedLaneForgetsItsMessage) {
    TMd5LaneSet set(Md5LaneKernels());
    const std::string first = PatternBytes(1000), second = PatternBytes(70);
    int lane = set.Start();
    // Only 100 of the first message's 1000 bytes are given before the drop.
    set.Give(lane, reinterpret_cast<const std::uint8_t*>(first.data()), 100);
    set.Drop(lane);
    EXPECT_EQ(set.Busy(), 0);
    lane = set.Start();
    set.Give(lane, reinterpret_cast<const std::uint8_t*>(second.data()), second.size());
    // The 70 bytes are one whole block plus 6. A single step takes the block, leaving the lane
    // hungry and ready to finish.
    set.Step();
    ASSERT_TRUE(set.Hungry(lane));
    EXPECT_EQ(Upper(set.Finish(lane)), ReferenceMd5Hex(second));
}

VARROW_INSTANTIATE_LANE_CONFIGS(Md5LaneSetTest);
