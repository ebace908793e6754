/*
 * Checks the MD5 and MD4 classes against the RFC suites and against reference digests at the
 * padding borders. DigestOfStream reads from the stream's current position to its end and leaves
 * the position there. One object serves stream after stream, and lengths beyond 32 bits are
 * carried. A stream that delivers less than its Size raises EReadError.
 */
#include <gtest/gtest.h>

#include "hashes/md5/HashMessageDigest.h"
#include "base/exceptions.h"
#include "tests/hashes/rfc1321_suite.h"
#include "tests/support/memory_stream.h"

namespace {
// Digests message with a fresh Hash over a MemoryStream and formats the four 32-bit words it
// returns.
template <typename Hash>
std::string Hex(const std::string& message) {
    Hash hash;
    MemoryStream stream(message);
    return THash128::DigestToHex(hash.DigestOfStream(stream));
}

}  // namespace

TEST(MessageDigest, RfcTestSuitesInUpperCase) {
    const char* const md4[] = {
        "31D6CFE0D16AE931B73C59D7E0C089C0", "BDE52CB31DE33E46245E05FBDBD6FB24",
        "A448017AAF21D8525FC10AE87AA6729D", "D9130A8164549FE818874806E1C7014B",
        "D79E1C308AA5BBCDEEA8ED63DF412DA9", "043F8582F241DB351CE627E153E7F0E4",
        "E33B4DDC9C38F2199C3E7B164FCC0536",
    };
    // Only entries 0 to 6 of kRfc1321Suite are used, matching the seven MD4 digests.
    for (int i = 0; i < 7; ++i) {
        const Rfc1321Case& c = kRfc1321Suite[i];
        EXPECT_EQ(Hex<THashMessageDigest5>(c.message), c.md5) << "MD5 " << c.message;
        // RFC 1320's suite has the same seven messages.
        EXPECT_EQ(Hex<THashMessageDigest4>(c.message), md4[i]) << "MD4 " << c.message;
    }
}

TEST(Md5, PaddingBordersAgreeWithAReference) {
    // Digests of PatternBytes(n), computed by openssl dgst -md5.
    const struct {
        std::size_t length;
        const char* md5;
    } cases[] = {
        {0, "D41D8CD98F00B204E9800998ECF8427E"},    {1, "89E74E640B8C46257A29DE0616794D5D"},
        {55, "C9E512626618C9980EF21A96597AF94C"},   {56, "ECDE7CAA08E9F5657C863DF107CAC60A"},
        {63, "2F0301069E1C40AF7F6C8F843B1B13F2"},   {64, "B6BF87C24B1BC334E2541387A92B981B"},
        {65, "F168246F08B6134D66BD2A10343FA9F1"},   {120, "BCC139B3848923904860D1EEFD6E5923"},
        {1000, "2B1E78D5765DE9E10495A01412A1CF22"},
    };
    // 55 is the longest tail whose padding and 8-byte length fit in one 64-byte block; 56 needs a
    // second block, while 63, 64 and 65 sit around a block end.
    for (const auto& c : cases) {
        EXPECT_EQ(Hex<THashMessageDigest5>(PatternBytes(c.length)), c.md5) << c.length;
    }
}

TEST(Md5, DigestsFromThePositionToTheEndAndLeavesTheStreamThere) {
    THashMessageDigest5 md5;
    MemoryStream stream("xabc");
    stream.SetPosition(1);
    // From position 1 of xabc only abc is read, and the position ends at 4.
    EXPECT_EQ(THash128::DigestToHex(md5.DigestOfStream(stream)), Hex<THashMessageDigest5>("abc"));
    EXPECT_EQ(stream.Position(), 4);
    // At or past the end: the empty message.
    EXPECT_EQ(THash128::DigestToHex(md5.DigestOfStream(stream)), Hex<THashMessageDigest5>(""));
    stream.SetPosition(10);
    EXPECT_EQ(THash128::DigestToHex(md5.DigestOfStream(stream)), Hex<THashMessageDigest5>(""));
}

TEST(Md5, OneObjectDigestsStreamsOneAfterAnother) {
    THashMessageDigest5 md5;
    MemoryStream first(PatternBytes(200)), second("abc");
    const TDigest a = md5.DigestOfStream(first);
    EXPECT_EQ(THash128::DigestToHex(md5.DigestOfStream(second)),
              "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(THash128::DigestToHex(a), Hex<THashMessageDigest5>(PatternBytes(200)));
}

TEST(Md5, AStreamOverFourGibibytesCarriesTheFullLength) {
    // 2^32 + 65 zero bytes; reference from md5sum.
    THashMessageDigest5 md5;
    // The bit length, 8 * (2^32 + 65), needs more than 32 bits.
    ZeroStream stream((std::int64_t{1} << 32) + 65);
    EXPECT_EQ(THash128::DigestToHex(md5.DigestOfStream(stream)),
              "6AE96928B07744BDABFE9DD4CE7B7767");
}

TEST(Md5, AShortBlockIsAReadErrorNotADigest) {
    // Delivers 10 bytes less than its size says.
    class ShortStream : public MemoryStream {
      public:
        ShortStream() : MemoryStream(PatternBytes(90)) {}
        std::int64_t Size() const override { return 100; }
    };
    // Starting at 0 or at 30, the stream runs out at 90 of its claimed 100 bytes, and each start
    // must throw EReadError rather than return a digest.
    for (std::int64_t start : {0, 30}) {
        ShortStream stream;
        stream.SetPosition(start);
        THashMessageDigest5 md5;
        EXPECT_THROW(md5.DigestOfStream(stream), EReadError) << start;
    }
}

TEST(DigestToHex, BytesLowestFirstWordByWord) {
    // Each word prints its least significant byte first: 0x03020100 gives 00010203.
    EXPECT_EQ(THash128::DigestToHex({0x03020100, 0x07060504, 0x0B0A0908, 0xFFFEFDFC}),
              "000102030405060708090A0BFCFDFEFF");
}
