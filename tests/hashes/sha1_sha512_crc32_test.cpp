// SHA-1, SHA-512 and CRC-32: each transform the processor can run, forced in turn, against the
// standards' examples and an independent reference (OpenSSL and zlib natively, the system's
// provider and ntdll in the Windows build), through every way a message reaches it: a plain
// stream, a buffered one that lends its buffer, and pieces handed to the incremental digest.
#include <gtest/gtest.h>

#include <random>

#include "hashes/crc32/crc32_transform.h"
#include "hashes/digests.h"
#include "hashes/sha1/sha1_transform.h"
#include "hashes/sha2/sha512_transform.h"
#include "base/exceptions.h"
#include "tests/hashes/buffered_memory_streams.h"
#include "tests/hashes/incremental_hex.h"
#include "tests/hashes/digest_reference.h"
#include "tests/support/memory_stream.h"

namespace {

// One transform of one algorithm: how to force it and how to give the choice back.
struct TTransformUnderTest {
    TDigestAlgorithm algorithm;
    std::string name;
    bool (*force)();
    void (*restore)();
};

void PrintTo(const TTransformUnderTest& transform, std::ostream* out) {
    *out << transform.name;
}

void RestoreSha1() {
    UseSha1Transform(ChosenSha1Transform());
}
void RestoreSha512() {
    UseSha512Transform(ChosenSha512Transform());
}
void RestoreCrc32() {
    UseCrc32Transform(ChosenCrc32Transform());
}

// Every transform built for these algorithms.
std::vector<TTransformUnderTest> EveryTransform() {
    return {
        {TDigestAlgorithm::Sha1, "SHA1_portable",
         [] { return UseSha1Transform(TSha1Transform::Portable); }, RestoreSha1},
        {TDigestAlgorithm::Sha1, "SHA1_shani",
         [] { return UseSha1Transform(TSha1Transform::ShaNi); }, RestoreSha1},
        {TDigestAlgorithm::Sha512, "SHA512_portable",
         [] { return UseSha512Transform(TSha512Transform::Portable); }, RestoreSha512},
        {TDigestAlgorithm::Sha512, "SHA512_avx2",
         [] { return UseSha512Transform(TSha512Transform::Avx2); }, RestoreSha512},
        {TDigestAlgorithm::Sha512, "SHA512_sse2",
         [] { return UseSha512Transform(TSha512Transform::Sse2); }, RestoreSha512},
        {TDigestAlgorithm::Sha512, "SHA512_avx",
         [] { return UseSha512Transform(TSha512Transform::Avx); }, RestoreSha512},
        {TDigestAlgorithm::Crc32, "CRC32_portable",
         [] { return UseCrc32Transform(TCrc32Transform::Portable); }, RestoreCrc32},
        {TDigestAlgorithm::Crc32, "CRC32_clmul",
         [] { return UseCrc32Transform(TCrc32Transform::Clmul); }, RestoreCrc32},
        {TDigestAlgorithm::Crc32, "CRC32_avx512clmul",
         [] { return UseCrc32Transform(TCrc32Transform::Avx512Clmul); }, RestoreCrc32},
    };
}

class Transforms : public testing::TestWithParam<TTransformUnderTest> {
  protected:
    void SetUp() override {
        if (!GetParam().force())
            GTEST_SKIP() << "this processor or system cannot run " << GetParam().name
                         << ": it is built but not tested here";
    }
    void TearDown() override { GetParam().restore(); }
    TDigestAlgorithm Algorithm() const { return GetParam().algorithm; }
};

struct TExample {
    std::string message;
    const char* sha1;
    const char* sha512;
    const char* crc32;
};

// FIPS 180's examples (one block, the 448-bit and 896-bit messages, a million 'a'), the empty
// message, and CRC-32's check value.
const std::vector<TExample>& Examples() {
    static const std::vector<TExample> examples = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2"
         "877eec2f63b931bd47417a81a538327af927da3e",
         "00000000"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c"
         "23a3feebbd454d4423643ce80e2a9ac94fa54ca49f",
         "352441c2"},
        {"123456789", "f7c3bc1d808e04732adf679965ccc34ca7ae3441",
         "d9e6762dd1c8eaf6d61b3c6192fc408d4d6d5f1176d0c29169bc24e71c3f274ad27fcd5811b313d681f7e55e"
         "c02d73d499c95455b6b5bb503acf574fba8ffe85",
         "cbf43926"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
         "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c33596fd15c13b1b07f9aa1d3b"
         "ea57789ca031ad85c7a71dd70354ec631238ca3445",
         "171a3f5f"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopq"
         "rlmnopqrsmnopqrstnopqrstu",
         "a49b2446a02c645bf419f995b67091253a04a259",
         "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99"
         "dec4b5433ac7d329eeb6dd26545e96e55b874be909",
         "191f3349"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
         "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432c"
         "e577c31beb009c5c2c49aa2e4eadb217ad8cc09b",
         "dc25bfbc"},
    };
    return examples;
}

}  // namespace

TEST_P(Transforms, TheStandardsExamples) {
    std::mt19937 random(1804);
    for (const TExample& example : Examples()) {
        SCOPED_TRACE(example.message.substr(0, 20));
        const std::string expected = Algorithm() == TDigestAlgorithm::Sha1     ? example.sha1
                                     : Algorithm() == TDigestAlgorithm::Sha512 ? example.sha512
                                                                               : example.crc32;
        MemoryStream plain(example.message);
        PiecewiseStream buffered(example.message, TBufferedReadStream::kBufferSize);
        EXPECT_EQ(HexDigestOfStream(plain, Algorithm()), expected);
        EXPECT_EQ(HexDigestOfStream(buffered, Algorithm()), expected);
        EXPECT_EQ(IncrementalHex(Algorithm(), example.message, 1000, random), expected);
    }
}

TEST_P(Transforms, EveryLengthAcrossThePaddingBordersAgreesWithTheReference) {
    // Every length to 700 passes the borders where SHA-1's padding takes a second block (56, 64,
    // 120, 128) and SHA-512's (112, 128, 240, 256), and leaves every tail that a CRC's steps of
    // 16, 64 and 256 bytes leave; the pieces split blocks anywhere.
    std::mt19937 random(180);
    const std::string all = RandomBytes(700, random);
    for (std::size_t n = 0; n <= all.size(); ++n) {
        const std::string bytes = all.substr(0, n);
        const std::string expected = ReferenceHex(Algorithm(), bytes);
        MemoryStream plain(bytes);
        PiecewiseStream buffered(bytes, 100);
        ASSERT_EQ(HexDigestOfStream(plain, Algorithm()), expected) << n << " bytes, copied";
        ASSERT_EQ(HexDigestOfStream(buffered, Algorithm()), expected) << n << " bytes, lent";
        ASSERT_EQ(IncrementalHex(Algorithm(), bytes, 70, random), expected)
            << n << " bytes in pieces";
    }
}

TEST_P(Transforms, RandomLengthsAndContentsUpToSeveralMebibytes) {
    std::mt19937 random(20261213);
    // Pieces that are whole blocks, that split blocks, that are odd, and that are whole buffers;
    // unaligned starts in memory too.
    for (std::int32_t piece : {4096, 1000, 63, 7777, TBufferedReadStream::kBufferSize}) {
        const auto n = static_cast<std::size_t>(random() % (5 << 20));
        const std::string bytes = RandomBytes(n, random);
        PiecewiseStream stream(bytes, piece);
        EXPECT_EQ(HexDigestOfStream(stream, Algorithm()), ReferenceHex(Algorithm(), bytes))
            << n << " bytes in pieces of " << piece;
        EXPECT_EQ(IncrementalHex(Algorithm(), bytes, 300000, random),
                  ReferenceHex(Algorithm(), bytes))
            << n << " bytes in random pieces";
    }
}

TEST_P(Transforms, AShortReadIsAReadErrorNotADigest) {
    // The size promises 100 bytes more than the source delivers.
    BufferedZeros buffered(300100, 300000);
    EXPECT_THROW(HexDigestOfStream(buffered, Algorithm()), EReadError);
}

INSTANTIATE_TEST_SUITE_P(, Transforms, testing::ValuesIn(EveryTransform()),
                         [](const testing::TestParamInfo<TTransformUnderTest>& info) {
                             return info.param.name;
                         });

TEST(LongStreams, OverFourGibibytesCarryTheFullLength) {
    // 2^32 + 65 zero bytes; references from sha1sum, sha512sum and zlib. The length is counted
    // outside the transforms, so the ones in use are enough.
    const struct {
        TDigestAlgorithm algorithm;
        const char* hex;
    } cases[] = {
        {TDigestAlgorithm::Sha1, "a7f455bf4d4c042999a720fa87f4b4d2d56a2a17"},
        {TDigestAlgorithm::Sha512,
         "2f6f7f450644167abc2cdadf58b0f1428a50103bf734320e38037eac88673c4984caa1631283bf390dd5c04"
         "17fc9585a86d8e7d1b7c31400ee7d1c47badf51ae"},
        {TDigestAlgorithm::Crc32, "1c7ec6e5"},
    };
    for (const auto& c : cases) {
        BufferedZeros stream((std::int64_t{1} << 32) + 65);
        EXPECT_EQ(HexDigestOfStream(stream, c.algorithm), c.hex) << AlgorithmTag(c.algorithm);
        EXPECT_EQ(stream.Position(), stream.Size());
    }
}
