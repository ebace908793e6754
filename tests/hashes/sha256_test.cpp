// SHA-256: each transform the processor can run, forced in turn, against FIPS 180-4's examples
// and an independent reference (OpenSSL natively, the system's provider in the Windows build),
// through every way a message reaches it: a plain stream, a buffered one that lends its buffer,
// and pieces handed to the incremental digest.
#include <gtest/gtest.h>

#include <random>

#include "hashes/sha2/HashSha256.h"
#include "hashes/digests.h"
#include "hashes/sha2/sha256_transform.h"
#include "base/exceptions.h"
#include "tests/hashes/buffered_memory_streams.h"
#include "tests/hashes/incremental_hex.h"
#include "tests/hashes/sha256_reference.h"
#include "tests/support/memory_stream.h"

namespace {

std::string Sha256Hex(TStream& stream) {
    THashSha256 sha256;
    return THash::BytesToLowerHex(sha256.DigestOfStream(stream));
}

// Forces the test's transform for the test's duration; skips, saying so, where the processor
// cannot run it.
class Sha256Transforms : public testing::TestWithParam<TSha256Transform> {
  protected:
    void SetUp() override {
        if (!UseSha256Transform(GetParam()))
            GTEST_SKIP() << "this processor cannot run the " << Sha256TransformName(GetParam())
                         << " transform (no SHA extensions): it is built but not tested here";
    }
    void TearDown() override { UseSha256Transform(before_); }

  private:
    TSha256Transform before_ = ActiveSha256Transform();
};

}  // namespace

TEST_P(Sha256Transforms, TheStandardsExamples) {
    // FIPS 180-4's examples (one block, two blocks, the 896-bit message) and the empty message.
    const struct {
        std::string message;
        const char* sha256;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
         "mnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    std::mt19937 random(1804);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 20));
        MemoryStream plain(c.message);
        PiecewiseStream buffered(c.message, TBufferedReadStream::kBufferSize);
        EXPECT_EQ(HexDigestOfStream(plain, TDigestAlgorithm::Sha256), c.sha256);
        EXPECT_EQ(HexDigestOfStream(buffered, TDigestAlgorithm::Sha256), c.sha256);
        EXPECT_EQ(IncrementalHex(TDigestAlgorithm::Sha256, c.message, 1000, random), c.sha256);
    }
}

TEST_P(Sha256Transforms, EveryLengthAcrossThePaddingBorders) {
    // Lengths 55, 56, 63, 64 and 119, 120, 127, 128 decide whether the padding takes one block or
    // two; every length to 300 passes each of them, and the pieces split blocks anywhere.
    std::mt19937 random(180);
    const std::string all = RandomBytes(300, random);
    for (std::size_t n = 0; n <= all.size(); ++n) {
        const std::string bytes = all.substr(0, n);
        const std::string expected = ReferenceSha256Hex(bytes);
        MemoryStream plain(bytes);
        PiecewiseStream buffered(bytes, 100);
        ASSERT_EQ(Sha256Hex(plain), expected) << n << " bytes, read into the digest's buffer";
        ASSERT_EQ(Sha256Hex(buffered), expected) << n << " bytes, lent by the stream";
        ASSERT_EQ(IncrementalHex(TDigestAlgorithm::Sha256, bytes, 70, random), expected)
            << n << " bytes in pieces";
    }
}

TEST_P(Sha256Transforms, RandomLengthsAndContentsUpToSeveralMebibytes) {
    std::mt19937 random(20261212);
    // Pieces that are whole blocks, that split blocks, and that are whole buffers.
    for (std::int32_t piece : {4096, 1000, 63, TBufferedReadStream::kBufferSize}) {
        const auto n = static_cast<std::size_t>(random() % (5 << 20));
        const std::string bytes = RandomBytes(n, random);
        PiecewiseStream stream(bytes, piece);
        const std::int64_t start = random() % 200;
        stream.SetPosition(start);
        EXPECT_EQ(Sha256Hex(stream),
                  ReferenceSha256Hex(bytes.substr(static_cast<std::size_t>(start))))
            << n << " bytes from " << start << " in pieces of " << piece;
        EXPECT_EQ(stream.Position(), stream.Size());
    }
}

TEST_P(Sha256Transforms, AShortReadIsAReadErrorNotADigest) {
    // The size promises 100 bytes more than the source delivers.
    BufferedZeros buffered(300100, 300000);
    EXPECT_THROW(Sha256Hex(buffered), EReadError);
    class ShortStream : public MemoryStream {
      public:
        ShortStream() : MemoryStream(PatternBytes(90)) {}
        std::int64_t Size() const override { return 100; }
    };
    ShortStream plain;
    EXPECT_THROW(Sha256Hex(plain), EReadError);
}

INSTANTIATE_TEST_SUITE_P(, Sha256Transforms,
                         testing::Values(TSha256Transform::Portable, TSha256Transform::ShaNi),
                         [](const testing::TestParamInfo<TSha256Transform>& info) {
                             return std::string(Sha256TransformName(info.param));
                         });

TEST(Sha256, AStreamOverFourGibibytesCarriesTheFullLength) {
    // 2^32 + 65 zero bytes; reference from sha256sum. The length is counted outside the
    // transforms, so the one in use is enough (the slowest would take most of the suite's time).
    BufferedZeros stream((std::int64_t{1} << 32) + 65);
    EXPECT_EQ(Sha256Hex(stream),
              "9ea0597e74b9cb058f2d853f86b3c3b1bb43cf71f6b4113ada747653470bb24c");
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(Sha256, DigestsFromThePositionToTheEndAndLeavesTheStreamThere) {
    THashSha256 sha256;
    MemoryStream stream("xabc");
    stream.SetPosition(1);
    EXPECT_EQ(THash::BytesToLowerHex(sha256.DigestOfStream(stream)), ReferenceSha256Hex("abc"));
    EXPECT_EQ(stream.Position(), 4);
    // At or past the end: the empty message.
    stream.SetPosition(10);
    EXPECT_EQ(THash::BytesToLowerHex(sha256.DigestOfStream(stream)), ReferenceSha256Hex(""));
    EXPECT_EQ(stream.Position(), 10);
}

TEST(Sha256, FinalAndDigestOfStreamEachStartANewMessage) {
    THashSha256 sha256;
    sha256.Update("ab", 2);
    sha256.Update("c", 1);
    EXPECT_EQ(THash::BytesToLowerHex(sha256.Final()), ReferenceSha256Hex("abc"));
    EXPECT_EQ(THash::BytesToLowerHex(sha256.Final()), ReferenceSha256Hex(""));
    // Bytes added before a stream's digest are not part of it.
    sha256.Update("leftover", 8);
    MemoryStream stream("abc");
    EXPECT_EQ(THash::BytesToLowerHex(sha256.DigestOfStream(stream)), ReferenceSha256Hex("abc"));
    EXPECT_EQ(THash::BytesToLowerHex(sha256.Final()), ReferenceSha256Hex(""));
}

TEST(AnyDigest, StreamAndPiecesAgreeForEveryAlgorithm) {
    std::mt19937 random(2026);
    for (const TDigestAlgorithm algorithm : kDigestAlgorithms) {
        SCOPED_TRACE(AlgorithmTag(algorithm));
        const std::unique_ptr<TIncrementalDigest> digest = NewIncrementalDigest(algorithm);
        EXPECT_EQ(digest->Algorithm(), algorithm);
        for (const std::size_t n : {std::size_t{0}, std::size_t{55}, std::size_t{64},
                                    std::size_t{1000}, std::size_t{300000}}) {
            const std::string bytes = RandomBytes(n, random);
            PiecewiseStream stream(bytes, 5000);
            // Read from position 0 wherever the stream stands.
            stream.SetPosition(17);
            const std::string whole = HexDigestOfStream(stream, algorithm);
            EXPECT_EQ(whole.size(), HexLength(algorithm));
            EXPECT_EQ(whole.find_first_not_of("0123456789abcdef"), std::string::npos) << whole;
            EXPECT_EQ(stream.Position(), stream.Size());
            EXPECT_EQ(IncrementalHex(algorithm, bytes, 3000, random), whole) << n;
            // One object, one message after another.
            digest->Update(bytes.data(), bytes.size());
            EXPECT_EQ(digest->FinalHex(), whole) << n;
        }
        // A message given up halfway leaves nothing behind.
        MemoryStream abc("abc");
        digest->Update("given up", 8);
        digest->Reset();
        digest->Update("abc", 3);
        EXPECT_EQ(digest->FinalHex(), HexDigestOfStream(abc, algorithm));
    }
}
