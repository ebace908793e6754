// The lane transforms of every algorithm against its one-message transform, lane by lane, and the
// lane set, which feeds them messages of unequal lengths in pieces and refills lanes as messages
// end, against a reference digest.
#include "hashes/lanes/lane_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "hashes/lanes/lane_algorithms.h"
#include "tests/hashes/buffered_memory_streams.h"
#include "tests/hashes/digest_reference.h"
#include "tests/hashes/lane_configs.h"
#include "tests/support/memory_stream.h"

namespace {

// The algorithms that have lanes; Sha512 and Crc32 have none, as the last test checks.
constexpr TDigestAlgorithm kLaneAlgorithms[] = {TDigestAlgorithm::Md5, TDigestAlgorithm::Sha1,
                                                TDigestAlgorithm::Sha256};

// Fills all kMostLanes lanes with their own random state and misaligned blocks, and computes each
// lane's expected state with the one-message Blocks. It then runs the transform once over all
// lanes and compares only the first width lanes.
template <class Algorithm>
void ExpectEveryLaneIsTheOneMessageTransform(TLanesTransform transform, std::mt19937& random) {
    const int width = LanesOf(transform);
    // Counts around the turns of three blocks that the AVX-512 and scalar transform takes.
    for (std::size_t count : {1u, 2u, 3u, 7u, 8u}) {
        std::vector<std::string> bytes;
        const std::uint8_t* blocks[kMostLanes];
        // Word-major layout: word[j][lane] holds word j of that lane's state.
        TLaneWords<Algorithm::kWords> lanes;
        std::vector<typename Algorithm::TState> expected;
        for (int lane = 0; lane < kMostLanes; ++lane) {
            // Each lane its own state and blocks, at no particular alignment.
            bytes.push_back(RandomBytes(64 * count + 3, random));
            blocks[lane] = reinterpret_cast<const std::uint8_t*>(bytes.back().data()) +
                           static_cast<std::size_t>(lane % 4);
            typename Algorithm::TState state;
            for (int j = 0; j < Algorithm::kWords; ++j) {
                state[static_cast<std::size_t>(j)] = static_cast<std::uint32_t>(random());
                lanes.word[j][lane] = state[static_cast<std::size_t>(j)];
            }
            // Blocks updates state in place, so expected records each lane's state after all its
            // blocks.
            Algorithm::Blocks(state, blocks[lane], count);
            expected.push_back(state);
        }
        Algorithm::Function(transform)(lanes, blocks, count);
        for (int lane = 0; lane < width; ++lane) {
            for (int j = 0; j < Algorithm::kWords; ++j) {
                EXPECT_EQ(lanes.word[j][lane],
                          expected[static_cast<std::size_t>(lane)][static_cast<std::size_t>(j)])
                    << AlgorithmDisplayName(Algorithm::kAlgorithm) << ' '
                    << LanesTransformName(transform) << " lane " << lane << " word " << j << ", "
                    << count << " blocks";
            }
        }
    }
}

}  // namespace

TEST(Lanes, EveryLaneOfEveryTransformIsTheOneMessageTransformOfItsOwnBlocks) {
    std::mt19937 random(16);
    for (const TDigestAlgorithm algorithm : kLaneAlgorithms) {
        for (const TLanesTransform transform :
             {TLanesTransform::OneByOne, TLanesTransform::Avx2, TLanesTransform::Avx512,
              TLanesTransform::Avx512AndScalar, TLanesTransform::Sse2}) {
            // A transform this processor or build cannot run is reported and skipped rather than
            // failed.
            if (!LanesUsable(algorithm, transform)) {
                std::cout << "skipped " << AlgorithmDisplayName(algorithm) << ' '
                          << LanesTransformName(transform) << '\n';
                continue;
            }
            // The lambda receives a value of the algorithm's lane type, and that type becomes the
            // template's Algorithm.
            VisitLaneAlgorithm(algorithm, [&](auto lanes) {
                ExpectEveryLaneIsTheOneMessageTransform<decltype(lanes)>(transform, random);
            });
        }
    }
}

using LaneSetTest = LaneConfigTest;

// Feeds 72 messages through lanes that are refilled as they empty. Each held lane is fed until it
// is no longer hungry, and it is finished once it is hungry with nothing left to give. Step runs
// after each round, and every digest must match the reference.
TEST_P(LaneSetTest, MessagesOfUnequalLengthsInRefilledLanesDigestAsAlone) {
    std::mt19937 random(29);
    // The lengths around a block's padding, then lengths across many blocks.
    std::vector<std::size_t> lengths{0, 55, 56, 63, 64, 65, 119, 120, 127, 128, 129, 1};
    for (int i = 0; i < 60; ++i)
        lengths.push_back(std::uniform_int_distribution<std::size_t>(0, 40000)(random));
    std::vector<std::string> messages;
    for (std::size_t length : lengths)
        messages.push_back(RandomBytes(length, random));

    for (const TDigestAlgorithm algorithm : kLaneAlgorithms) {
        // Built on LaneKernels(algorithm), so each instantiated config runs the set under whatever
        // its fixture's SetUp forced.
        const std::unique_ptr<TLaneSet> set = MakeLaneSet(algorithm, LaneKernels(algorithm));
        ASSERT_TRUE(set);
        // Which message each lane holds, and how far it has been given.
        std::vector<int> held(static_cast<std::size_t>(set->Capacity()), -1);
        std::vector<std::size_t> given(messages.size(), 0);
        std::vector<std::string> digests(messages.size());
        std::size_t next = 0, done = 0, digested = 0;
        while (done < messages.size()) {
            // Refill: lanes free up at different times, so new messages join others mid-run.
            while (next < messages.size() && set->Busy() < set->Capacity()) {
                const int lane = set->Start();
                ASSERT_GE(lane, 0);
                ASSERT_EQ(held[static_cast<std::size_t>(lane)], -1);
                held[static_cast<std::size_t>(lane)] = static_cast<int>(next++);
            }
            for (int lane = 0; lane < set->Capacity(); ++lane) {
                const int m = held[static_cast<std::size_t>(lane)];
                if (m < 0)
                    continue;
                const std::string& message = messages[static_cast<std::size_t>(m)];
                std::size_t& at = given[static_cast<std::size_t>(m)];
                while (set->Hungry(lane)) {
                    // A lane hungry with its whole message already given has nothing more to take,
                    // so it is finished and freed for the next refill pass.
                    if (at == message.size()) {
                        digests[static_cast<std::size_t>(m)] = set->Finish(lane);
                        held[static_cast<std::size_t>(lane)] = -1;
                        ++done;
                        break;
                    }
                    // Pieces of any size: part blocks, whole blocks, runs of blocks.
                    const std::size_t piece =
                        std::min(message.size() - at, std::uniform_int_distribution<std::size_t>(
                                                          1, random() % 2 ? 100 : 9000)(random));
                    set->Give(lane, reinterpret_cast<const std::uint8_t*>(message.data()) + at,
                              piece);
                    at += piece;
                }
            }
            // Step returns the bytes of whole blocks it digested; the sum is compared with
            // wholeBlocks below.
            digested += set->Step();
        }
        EXPECT_EQ(set->Busy(), 0);
        std::size_t wholeBlocks = 0;
        for (std::size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(digests[i], ReferenceHex(algorithm, messages[i]))
                << AlgorithmDisplayName(algorithm) << ", " << messages[i].size() << " bytes";
            // Only whole 64-byte blocks count: a 129-byte message adds 128, a 55-byte one adds 0.
            wholeBlocks += messages[i].size() / 64 * 64;
        }
        // Every whole block went through the steps; only the padded ends did not.
        EXPECT_EQ(digested, wholeBlocks) << AlgorithmDisplayName(algorithm);
    }
}

// After Drop, a new message in a newly started lane must digest as if the dropped 100 bytes had
// never been given.
TEST_P(LaneSetTest, ADroppedLaneForgetsItsMessage) {
    const std::string first = PatternBytes(1000), second = PatternBytes(70);
    for (const TDigestAlgorithm algorithm : kLaneAlgorithms) {
        const std::unique_ptr<TLaneSet> set = MakeLaneSet(algorithm, LaneKernels(algorithm));
        int lane = set->Start();
        set->Give(lane, reinterpret_cast<const std::uint8_t*>(first.data()), 100);
        set->Drop(lane);
        EXPECT_EQ(set->Busy(), 0);
        lane = set->Start();
        set->Give(lane, reinterpret_cast<const std::uint8_t*>(second.data()), second.size());
        // 70 bytes hold one whole block; after one Step the lane must be hungry before Finish is
        // called.
        set->Step();
        ASSERT_TRUE(set->Hungry(lane));
        EXPECT_EQ(set->Finish(lane), ReferenceHex(algorithm, second))
            << AlgorithmDisplayName(algorithm);
    }
}

TEST(LaneSet, AnAlgorithmWithoutLanesHasNoLaneSet) {
    EXPECT_FALSE(MakeLaneSet(TDigestAlgorithm::Sha512, {}));
    EXPECT_FALSE(MakeLaneSet(TDigestAlgorithm::Crc32, {}));
}

// Instantiates LaneSetTest once for each entry of LaneConfigs, each named by its config name.
VARROW_INSTANTIATE_LANE_CONFIGS(LaneSetTest);
