// Each MD5 transform the processor can run, forced in turn, against RFC 1321's digests and a
// reference: OpenSSL's MD5 natively, the system's cryptographic provider in the Windows build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "hashes/md5/HashMessageDigest.h"
#include "hashes/md5/md5_transform.h"
#include "files/buffered_stream.h"
#include "base/exceptions.h"
#include "tests/hashes/buffered_memory_streams.h"
#include "tests/hashes/rfc1321_suite.h"
#include "tests/support/memory_stream.h"
#include "tests/hashes/md5_reference.h"

namespace {

std::string Md5Hex(TStream& stream) {
    THashMessageDigest5 md5;
    return THash128::DigestToHex(md5.DigestOfStream(stream));
}

// Forces the test's transform for the test's duration; skips, saying so, where the processor
// cannot run it.
class Md5Transforms : public testing::TestWithParam<TMd5Transform> {
  protected:
    void SetUp() override {
        if (!UseMd5Transform(GetParam()))
            GTEST_SKIP() << "this processor or system cannot run the "
                         << Md5TransformName(GetParam()) << " transform";
    }
    void TearDown() override { UseMd5Transform(before_); }

  private:
    TMd5Transform before_ = ActiveMd5Transform();
};

}  // namespace

TEST_P(Md5Transforms, RfcTestSuite) {
    for (const auto& c : kRfc1321Suite) {
        MemoryStream stream(c.message);
        EXPECT_EQ(Md5Hex(stream), c.md5) << c.message;
    }
}

TEST_P(Md5Transforms, EveryLengthUpTo1000Bytes) {
    std::mt19937 random(1321);
    const std::string all = RandomBytes(1000, random);
    for (std::size_t n = 0; n <= 1000; ++n) {
        const std::string bytes = all.substr(0, n);
        const std::string expected = ReferenceMd5Hex(bytes);
        // Block by block through BlockBuffer, and in runs straight from a stream's buffer.
        MemoryStream plain(bytes);
        PiecewiseStream buffered(bytes, TBufferedReadStream::kBufferSize);
        ASSERT_EQ(Md5Hex(plain), expected) << n << " bytes, block by block";
        ASSERT_EQ(Md5Hex(buffered), expected) << n << " bytes, from the buffer";
    }
}

TEST_P(Md5Transforms, RandomLengthsAndContentsUpToSeveralMebibytes) {
    std::mt19937 random(20261212);
    // Pieces that are whole blocks, that split blocks, and that are whole buffers.
    for (std::int32_t piece : {4096, 1000, 63, TBufferedReadStream::kBufferSize}) {
        const auto n = static_cast<std::size_t>(random() % (6 << 20));
        const std::string bytes = RandomBytes(n, random);
        PiecewiseStream stream(bytes, piece);
        const std::int64_t start = random() % 200;
        stream.SetPosition(start);
        EXPECT_EQ(Md5Hex(stream), ReferenceMd5Hex(bytes.substr(static_cast<std::size_t>(start))))
            << n << " bytes from " << start << " in pieces of " << piece;
        EXPECT_EQ(stream.Position(), stream.Size());
    }
}

TEST_P(Md5Transforms, AStreamOverFourGibibytesCarriesTheFullLength) {
    // 2^32 + 65 zero bytes; reference from md5sum.
    BufferedZeros stream((std::int64_t{1} << 32) + 65);
    EXPECT_EQ(Md5Hex(stream), "6AE96928B07744BDABFE9DD4CE7B7767");
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST_P(Md5Transforms, AShortReadInTheMiddleIsAReadError) {
    // The size promises 100 bytes more than the source delivers.
    BufferedZeros stream(300100, 300000);
    THashMessageDigest5 md5;
    EXPECT_THROW(md5.DigestOfStream(stream), EReadError);
}

INSTANTIATE_TEST_SUITE_P(, Md5Transforms,
                         testing::Values(TMd5Transform::Portable, TMd5Transform::Avx512),
                         [](const testing::TestParamInfo<TMd5Transform>& info) {
                             return std::string(Md5TransformName(info.param));
                         });
