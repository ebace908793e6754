// The digests the engine feeds in pieces as its buffers fill: any split of a message gives the
// digest of the whole stream, for every algorithm.
#include <gtest/gtest.h>

#include <random>

#include "hashes/digests.h"
#include "tests/hashes/buffered_memory_streams.h"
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

// Every algorithm from one read equals each algorithm's own read, at the block and padding borders
// and across the stream's buffer refills of a large file.
TEST(EveryDigest, OneReadGivesEachAlgorithmsOwnDigest) {
    std::mt19937 random(29);
    for (std::size_t length : {0u, 63u, 64u, 65u, 127u, 128u, 129u, (5u << 20) + 3}) {
        const std::string message = RandomBytes(length, random);
        TEveryHexDigest expected;
        for (std::size_t i = 0; i < kDigestAlgorithms.size(); ++i) {
            PiecewiseStream own(message, 4093);
            expected[i] = HexDigestOfStream(own, kDigestAlgorithms[i]);
        }
        PiecewiseStream once(message, 4093);
        EXPECT_EQ(EveryHexDigestOfStream(once), expected) << length;
        EXPECT_EQ(once.Position(), static_cast<std::int64_t>(length));
    }
    // A fixed point, so that an algorithm missing from both sides cannot pass unseen.
    MemoryStream abc(std::string("abc"));
    const TEveryHexDigest every = EveryHexDigestOfStream(abc);
    EXPECT_EQ(every[0], "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(every[4], "352441c2");
}
