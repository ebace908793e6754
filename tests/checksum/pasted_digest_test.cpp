#include "checksum/pasted_digest.h"

#include <gtest/gtest.h>

#include "tests/support/known_digests.h"

namespace {

using A = TDigestAlgorithm;

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The digest with sep between its bytes.
std::string Bytes(const std::string& hex, const std::string& sep) {
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        out.append(i ? sep : "").append(hex.substr(i, 2));
    return out;
}

// The digest in groups of 8 digits, as some pages print a SHA-256.
std::string Groups(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 8)
        out.append(i ? " " : "").append(hex.substr(i, 8));
    return out;
}

struct ReadCase {
    std::string text;
    A algorithm;
    std::string hex;
};

TEST(PastedDigest, ReadsEveryFormAPageOrToolShows) {
    const ReadCase cases[] = {
        {kMd5, A::Md5, kMd5},
        {kSha1, A::Sha1, kSha1},
        {kSha256, A::Sha256, kSha256},
        {kSha512, A::Sha512, kSha512},
        {kCrc32, A::Crc32, kCrc32},
        {Upper(kSha256), A::Sha256, kSha256},
        {"  \t" + kSha256 + "\r\n\r\n", A::Sha256, kSha256},
        {Bytes(kMd5, " "), A::Md5, kMd5},
        {Upper(Bytes(kSha1, ":")), A::Sha1, kSha1},
        {Groups(kSha256), A::Sha256, kSha256},
        {"0x" + Upper(kCrc32), A::Crc32, kCrc32},
        {"sha256:" + kSha256, A::Sha256, kSha256},
        {"SHA-256: " + Upper(kSha256), A::Sha256, kSha256},
        {"SHA2-512 = " + kSha512, A::Sha512, kSha512},
        {"MD5 " + kMd5, A::Md5, kMd5},
        {"CRC32: 0x" + kCrc32, A::Crc32, kCrc32},
        {kSha256 + "  ubuntu-24.04-desktop-amd64.iso", A::Sha256, kSha256},
        {kMd5 + " *setup v2.exe", A::Md5, kMd5},
        {kSha1 + " setup.exe", A::Sha1, kSha1},
        {"SHA256 (my file.iso) = " + kSha256, A::Sha256, kSha256},
        {"SHA2-256(file)= " + Upper(kSha256), A::Sha256, kSha256},
        {"\\" + kMd5 + "  a\\nb", A::Md5, kMd5},
        // The same digest on several lines, as a sums file of one file's copies.
        {kMd5 + "  a.iso\n" + Upper(kMd5) + "\n\n" + kMd5 + " *b.iso\n", A::Md5, kMd5},
    };
    for (const ReadCase& c : cases) {
        const std::optional<TPastedDigest> digest = ReadPastedDigest(c.text);
        ASSERT_TRUE(digest) << c.text;
        EXPECT_EQ(digest->algorithm, c.algorithm) << c.text;
        EXPECT_EQ(digest->hex, c.hex) << c.text;
    }
}

TEST(PastedDigest, AnythingButExactlyOneDigestIsNone) {
    const std::string oneOff = kSha256.substr(0, 63) + "g";
    const std::string tenMegabytes(10u << 20, 'a');
    const std::string cases[] = {
        "",
        " \r\n\t",
        "Download the installer and compare its checksum with the one below.",
        "deadbeef is the value",       // a sentence that happens to start with 8 digits
        "the file's CRC is 12345678",  // ... or to end with them, as an .sfv line would
        oneOff,                        // a stray letter
        kSha256.substr(1),             // a digit short
        kSha256 + "0",                 // a digit over
        "sha256:" + kMd5,              // the prefix names another algorithm than the length
        "sha3:" + kSha256,             // a prefix that names none of ours
        kSha256.substr(0, 3) + " " + kSha256.substr(3),  // a blank inside a byte
        ":" + kMd5,                                      // a separator with nothing before it
        kMd5 + ":",
        "0x",
        kMd5 + "\n" + kSha1,  // two different digests
        kMd5 + "  a\n" + kMd5.substr(0, 31) + "0  b",
        kMd5 + "\nsee above",    // a digest and prose
        "readme.txt " + kCrc32,  // an .sfv line names its file first; prose does too
        tenMegabytes,
        tenMegabytes.substr(0, 128) + std::string(kMaxPastedDigestBytes, '\n'),
    };
    for (const std::string& text : cases)
        EXPECT_FALSE(ReadPastedDigest(text)) << text.substr(0, 200);
}

}  // namespace
