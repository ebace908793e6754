/*
 * Checks the incremental MD5 digester against the RFC 1321 answers and against the whole-stream
 * routine Md5HexOfStream, feeding each message in pieces of varied sizes. InPieces drives a
 * digester from MakeDigester through Update and FinishHex, and Lower brings the reference digests
 * to the lower case that the digester returns.
 */
#include "digest/digester.h"

#include <gtest/gtest.h>

#include <random>

#include "digest/digest_listing.h"
#include "tests/digest/rfc1321_suite.h"
#include "tests/support/memory_stream.h"

namespace {

std::string Lower(std::string hex) {
    LowerHexDigits(hex);
    return hex;
}

// The digest of message fed in pieces of the given sizes, the last piece taking the rest.
std::string InPieces(const std::string& message, const std::vector<std::size_t>& sizes) {
    const std::unique_ptr<TDigester> md5 = MakeDigester(TDigestAlgorithm::Md5);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(message.data());
    std::size_t at = 0;
    for (std::size_t size : sizes) {
        // Clamps each size to what is left, so sizes that sum past the message are harmless; with
        // an empty size list the whole message goes in the final Update.
        size = std::min(size, message.size() - at);
        md5->Update(bytes + at, size);
        at += size;
    }
    md5->Update(bytes + at, message.size() - at);
    return md5->FinishHex();
}

}  // namespace

TEST(Md5Digester, RfcSuiteInLowerCaseWholeAndByteByByte) {
    for (const Rfc1321Case& c : kRfc1321Suite) {
        EXPECT_EQ(InPieces(c.message, {}), Lower(c.md5)) << c.message;
        // A hundred one-byte pieces, with any rest in the final call, so every byte of a short
        // message is its own Update.
        EXPECT_EQ(InPieces(c.message, std::vector<std::size_t>(100, 1)), Lower(c.md5)) << c.message;
    }
}

TEST(Md5Digester, AnySplitGivesTheStreamDigestAcrossThePaddingBorders) {
    // The block-whole stream routine is the reference; pieces cross block borders at random.
    std::mt19937 random(17);
    // Lengths around 56 and 64 bytes, and their doubles, are where MD5's padding and length field
    // spill into an extra block.
    for (std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u, 70001u}) {
        const std::string message = PatternBytes(length);
        MemoryStream stream(message);
        const std::string expected = Md5HexOfStream(stream);
        for (int round = 0; round < 8; ++round) {
            std::vector<std::size_t> sizes;
            for (std::size_t total = 0; total < length;) {
                // Zero is allowed, so empty Updates between pieces are exercised too; the fixed
                // seed makes the rounds repeatable.
                sizes.push_back(std::uniform_int_distribution<std::size_t>(0, 200)(random));
                total += sizes.back();
            }
            EXPECT_EQ(InPieces(message, sizes), expected) << length << " round " << round;
        }
    }
}
