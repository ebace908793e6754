#include "checksum/checksum_writer.h"

#include <gtest/gtest.h>

#include "checksum/checksum_reader.h"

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

TEST(ChecksumWriter, EachAlgorithmIsWrittenAsItsOwnToolsWriteIt) {
    const std::string sha1 = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
    const std::string sha512(128, 'a');
    const struct {
        TDigestAlgorithm algorithm;
        std::string hex;
        std::string line;
    } cases[] = {
        {TDigestAlgorithm::Sha1, sha1, sha1 + " *a.iso"},
        {TDigestAlgorithm::Sha512, sha512, sha512 + " *a.iso"},
        {TDigestAlgorithm::Crc32, "cbf43926", "a.iso CBF43926"},  // .sfv, upper case
    };
    for (const auto& c : cases) {
        const std::vector<TChecksumEntry> entries = {{R"(C:\data\a.iso)", c.algorithm, c.hex}};
        const std::string file =
            R"(C:\data\checksums.)" + std::string(Facts(c.algorithm).extension);
        EXPECT_EQ(ChecksumFileText(entries, file), c.line + "\r\n");
        EXPECT_EQ(SuggestedChecksumFileName(entries),
                  "checksums." + std::string(Facts(c.algorithm).extension));
    }
    const std::vector<TChecksumEntry> mixed = {
        {R"(C:\data\a.iso)", TDigestAlgorithm::Crc32, "cbf43926"},
        {R"(C:\data\b.iso)", TDigestAlgorithm::Sha1, sha1}};
    EXPECT_EQ(ChecksumFileText(mixed, R"(C:\data\checksums.md5)"),
              "CRC32 (a.iso) = cbf43926\r\nSHA1 (b.iso) = " + sha1 + "\r\n");
}

// The reader is the judge: a line that would read back as another entry, or as none, is not
// written in its usual form.
TEST(ChecksumWriter, ALineThatWouldNotReadBackIsTaggedOrNamedInFull) {
    const struct {
        TChecksumEntry entry;
        std::string line;
    } cases[] = {
        // .sfv lines: a name that a comment mark starts, or blanks start or end.
        {{R"(C:\data\;a)", TDigestAlgorithm::Crc32, "cbf43926"}, "CRC32 (;a) = cbf43926"},
        {{R"(C:\data\ a)", TDigestAlgorithm::Crc32, "cbf43926"}, "CRC32 ( a) = cbf43926"},
        {{R"(C:\data\a )", TDigestAlgorithm::Crc32, "cbf43926"}, "CRC32 (a ) = cbf43926"},
        {{R"(C:\data\MD5 (x) = 1)", TDigestAlgorithm::Crc32, "cbf43926"},
         "CRC32 (MD5 (x) = 1) = cbf43926"},
        // A name in a folder of the list's, as listed by a strange file, is still its own.
        {{R"(C:\data\sub\a.iso)", TDigestAlgorithm::Md5, kMd5}, kMd5 + " *sub/a.iso"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChecksumFileText({c.entry}, R"(C:\data\checksums.sfv)"), c.line + "\r\n");
}

// The reader drops a byte order mark at the start of a file; a name that begins with U+FEFF
// on the first line must not lose it.
TEST(ChecksumWriter, ANameBeginningWithAByteOrderMarkKeepsItOnTheFirstLine) {
    const std::string name =
        "C:\\data\\\xEF\xBB\xBF"
        "a.iso";
    for (const TDigestAlgorithm algorithm : {TDigestAlgorithm::Crc32, TDigestAlgorithm::Md5}) {
        const std::string hex = algorithm == TDigestAlgorithm::Crc32 ? "cbf43926" : kMd5;
        const std::string sumsFile = algorithm == TDigestAlgorithm::Crc32
                                         ? R"(C:\data\checksums.sfv)"
                                         : R"(C:\data\checksums.md5)";
        const std::vector<TChecksumEntry> entries = {{name, algorithm, hex},
                                                     {R"(C:\data\b)", algorithm, hex}};
        const TChecklist read = ReadChecklist(ChecksumFileText(entries, sumsFile), sumsFile,
                                              [](std::string_view) { return std::string(); });
        ASSERT_EQ(read.items.size(), 2u) << sumsFile;
        EXPECT_EQ(read.items[0].fullName, name) << sumsFile;
        EXPECT_EQ(read.unreadableLines, 0u) << sumsFile;
    }
}

TEST(ChecksumWriter, ANameNoLineCarriesBackIsRefusedAndNothingIsWritten) {
    for (const char* name :
         {R"(C:\data\C:\x\y)", R"(C:\data\a?b)", "C:\\data\\line\nbreak", R"(C:rel)", ""}) {
        const std::vector<TChecksumEntry> entries = {
            {R"(C:\data\fine)", TDigestAlgorithm::Md5, kMd5}, {name, TDigestAlgorithm::Md5, kMd5}};
        EXPECT_THROW(ChecksumFileText(entries, R"(C:\data\checksums.md5)"), EUnwritableChecksumName)
            << name;
        EXPECT_THROW(ChecksumClipboardText(entries), EUnwritableChecksumName) << name;
    }
}

TEST(ChecksumWriter, TheSuggestedNameFollowsTheAlgorithms) {
    EXPECT_EQ(SuggestedChecksumFileName({}), "checksums.md5");
    EXPECT_EQ(SuggestedChecksumFileName({{"a", TDigestAlgorithm::Sha256, kSha256}}),
              "checksums.sha256");
    EXPECT_EQ(SuggestedChecksumFileName(
                  {{"a", TDigestAlgorithm::Sha256, kSha256}, {"b", TDigestAlgorithm::Md5, kMd5}}),
              "checksums.txt");
}

// A command's line goes to a file whose name it does not know, first or not: it must read back
// as the file it came from in an .sfv file and in any other, its name looked up from the folder
// the command ran in.
TEST(ChecksumWriter, AStandaloneLineReadsBackAsItsFileWhereverItLands) {
    const std::string folder = R"(C:\data)";
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* typed;
        TDigestAlgorithm algorithm;
        std::string line;
    } cases[] = {
        {"plain.bin", TDigestAlgorithm::Crc32, "plain.bin CBF43926"},
        {"plain.bin", TDigestAlgorithm::Md5, kMd5 + " *plain.bin"},
        // A comment mark or a blank at the start: only the .sfv line loses it.
        {";semi.bin", TDigestAlgorithm::Crc32, "CRC32 (;semi.bin) = cbf43926"},
        {";semi.bin", TDigestAlgorithm::Md5, kMd5 + " *;semi.bin"},
        {"#hash.bin", TDigestAlgorithm::Crc32, "CRC32 (#hash.bin) = cbf43926"},
        {" lead.bin", TDigestAlgorithm::Crc32, "CRC32 ( lead.bin) = cbf43926"},
        {" lead.bin", TDigestAlgorithm::Sha256, kSha256 + " * lead.bin"},
        {"trail ", TDigestAlgorithm::Crc32, "CRC32 (trail ) = cbf43926"},
        // Lines that another file's name would read as another form.
        {"0123abcd x.bin", TDigestAlgorithm::Crc32, "CRC32 (0123abcd x.bin) = cbf43926"},
        {"x 0123ABCD", TDigestAlgorithm::Md5, "MD5 (x 0123ABCD) = " + kMd5},
        // A name that begins with U+FEFF would lose it as the first line of a file.
        {"\xEF\xBB\xBF"
         "bom.bin",
         TDigestAlgorithm::Crc32, "CRC32 (" + bom + "bom.bin) = cbf43926"},
        {"\xEF\xBB\xBF"
         "bom.bin",
         TDigestAlgorithm::Md5, kMd5 + " *" + bom + "bom.bin"},
        // A name relative to another drive's current folder is written in full.
        {"C:odd\\x", TDigestAlgorithm::Md5, kMd5 + R"( *C:\data\odd\x)"},
        {"sub\\a (1).iso", TDigestAlgorithm::Md5, kMd5 + R"( *sub\a (1).iso)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string typed = c.typed;
        const std::string fullName =
            folder + "\\" + (typed.starts_with("C:") ? typed.substr(2) : typed);
        const std::string hex = c.algorithm == TDigestAlgorithm::Crc32    ? "cbf43926"
                                : c.algorithm == TDigestAlgorithm::Sha256 ? kSha256
                                                                          : kMd5;
        const TChecksumEntry entry{fullName, c.algorithm, hex};
        const std::string line = StandaloneChecksumLine(entry, typed, folder);
        EXPECT_EQ(line, c.line);
        for (const char* file : {R"(C:\elsewhere\disc.sfv)", R"(C:\elsewhere\SUMS)"}) {
            const TChecklist read = ReadChecklist(
                line + "\r\n", file, [](std::string_view) { return std::string(); }, folder);
            ASSERT_EQ(read.items.size(), 1u) << file;
            EXPECT_EQ(read.items[0].fullName, fullName) << file;
            EXPECT_EQ(read.items[0].algorithm, c.algorithm) << file;
        }
    }
    EXPECT_THROW(
        StandaloneChecksumLine({"C:\\data\\a\nb", TDigestAlgorithm::Md5, kMd5}, "a\nb", folder),
        EUnwritableChecksumName);
}

// Every algorithm of each file: one tagged line per algorithm, saved and copied, each reading
// back as its own entry, in a file named for no one algorithm.
TEST(ChecksumWriter, EveryAlgorithmOfEachFileIsTaggedAndReadsBack) {
    std::vector<TChecksumEntry> entries;
    for (const char* name : {R"(C:\data\a.iso)", R"(C:\data\sub\b (2).bin)"}) {
        for (const TDigestAlgorithm algorithm : kDigestAlgorithms) {
            const char digit = static_cast<char>('1' + entries.size() % 9);
            entries.push_back({name, algorithm, std::string(HexLength(algorithm), digit)});
        }
    }
    const std::string file = R"(C:\data\)" + SuggestedChecksumFileName(entries);
    EXPECT_EQ(file, R"(C:\data\checksums.txt)");
    const std::string saved = ChecksumFileText(entries, file);
    EXPECT_TRUE(saved.starts_with("MD5 (a.iso) = " + std::string(32, '1') +
                                  "\r\nSHA1 (a.iso) = " + std::string(40, '2') + "\r\n"))
        << saved;
    const auto noAnsi = [](std::string_view) { return std::string(); };
    for (const auto& [text, readAs] :
         {std::pair{saved, file},
          std::pair{ChecksumClipboardText(entries), std::string(R"(C:\elsewhere\pasted.txt)")}}) {
        const TChecklist read = ReadChecklist(text, readAs, noAnsi);
        EXPECT_EQ(read.unreadableLines, 0u) << text;
        ASSERT_EQ(read.items.size(), entries.size()) << text;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(read.items[i].fullName, entries[i].name) << i;
            EXPECT_EQ(read.items[i].algorithm, entries[i].algorithm) << i;
            EXPECT_EQ(read.items[i].expectedHex, entries[i].hex) << i;
        }
    }
}
