#include "checksum/checksum_writer.h"

#include <gtest/gtest.h>

namespace {

const std::string kMd5 = "d41d8cd98f00b204e9800998ecf8427e";
const std::string kSha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

}  // namespace

TEST(ChecksumWriter, OneAlgorithmIsWrittenInBinaryModeWithCrlfAndNoByteOrderMark) {
    const std::vector<TChecksumEntry> entries = {
        {R"(C:\data\a.iso)", TDigestAlgorithm::Md5, kMd5},
        {R"(C:\data\sub\b.bin)", TDigestAlgorithm::Md5, kMd5},
        {R"(D:\elsewhere\c.txt)", TDigestAlgorithm::Md5, kMd5},
    };
    EXPECT_EQ(
        ChecksumFileText(entries, R"(C:\data\checksums.md5)"),
        kMd5 + " *a.iso\r\n" + kMd5 + " *sub/b.bin\r\n" + kMd5 + " *D:\\elsewhere\\c.txt\r\n");
    EXPECT_EQ(ChecksumClipboardText(entries), kMd5 + " *C:\\data\\a.iso\r\n" + kMd5 +
                                                  " *C:\\data\\sub\\b.bin\r\n" + kMd5 +
                                                  " *D:\\elsewhere\\c.txt\r\n");
    EXPECT_EQ(ChecksumFileText({}, R"(C:\data\checksums.md5)"), "");
}

TEST(ChecksumWriter, MixedAlgorithmsAreTaggedOnEveryLine) {
    const std::vector<TChecksumEntry> entries = {
        {R"(C:\data\a (1).iso)", TDigestAlgorithm::Md5, kMd5},
        {R"(C:\data\b.bin)", TDigestAlgorithm::Sha256, kSha256},
    };
    EXPECT_EQ(ChecksumFileText(entries, R"(C:\data\sums.txt)"),
              "MD5 (a (1).iso) = " + kMd5 + "\r\nSHA256 (b.bin) = " + kSha256 + "\r\n");
}

TEST(ChecksumWriter, HexIsWrittenInLowerCase) {
    const TChecksumEntry entry{"a", TDigestAlgorithm::Md5, "D41D8CD98F00B204E9800998ECF8427E"};
    EXPECT_EQ(ChecksumLine(entry, "a", TChecksumLineForm::Binary), kMd5 + " *a");
}

TEST(ChecksumWriter, ANameWithALineBreakIsEscapedAsGnuToolsDo) {
    const TChecksumEntry entry{"", TDigestAlgorithm::Md5, kMd5};
    EXPECT_EQ(ChecksumLine(entry, "dir\\a\nb\r", TChecksumLineForm::Binary),
              "\\" + kMd5 + " *dir\\\\a\\nb\\r");
    EXPECT_EQ(ChecksumLine(entry, "a\nb", TChecksumLineForm::Tagged), "\\MD5 (a\\nb) = " + kMd5);
}

TEST(ChecksumWriter, TheSuggestedNameFollowsTheAlgorithms) {
    EXPECT_EQ(SuggestedChecksumFileName({}), "checksums.md5");
    EXPECT_EQ(SuggestedChecksumFileName({{"a", TDigestAlgorithm::Sha256, kSha256}}),
              "checksums.sha256");
    EXPECT_EQ(SuggestedChecksumFileName(
                  {{"a", TDigestAlgorithm::Sha256, kSha256}, {"b", TDigestAlgorithm::Md5, kMd5}}),
              "checksums.md5");
}
