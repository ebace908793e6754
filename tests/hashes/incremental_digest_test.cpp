// The digests the engine feeds in pieces as its buffers fill: any split of a message gives the
// digest of the whole stream, for every algorithm.
#include <gtest/gtest.h>

#include <random>

#include "hashes/digests.h"
#include "tests/support/memory_stream.h"

TEST(IncrementalDigest, AnySplitGivesTheWholeStreamDigestAcrossThePaddingBorders) {
    std::mt19937 random(17);
    for (TDigestAlgorithm algorithm : kDigestAlgorithms) {
        const std::unique_ptr<TIncrementalDigest> digest = NewIncrementalDigest(algorithm);
        for (std::size_t length : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 111u, 112u, 119u, 120u, 127u,
                                   128u, 129u, 239u, 240u, 256u, 70001u}) {
            const std::string message = PatternBytes(length);
            MemoryStream stream(message);
            const std::string expected = HexDigestOfStream(stream, algorithm);
            for (int round = 0; round < 6; ++round) {
                // Pieces of 0 to 200 bytes, one at a time on the last round.
                std::size_t at = 0;
                while (at < length) {
                    const std::size_t piece = std::min(
                        length - at,
                        round == 5 ? 1
                                   : std::uniform_int_distribution<std::size_t>(0, 200)(random));
                    digest->Update(message.data() + at, piece);
                    at += piece;
                }
                // The same object serves message after message.
                EXPECT_EQ(digest->FinalHex(), expected)
                    << AlgorithmTag(algorithm) << " " << length << " round " << round;
            }
        }
    }
}
