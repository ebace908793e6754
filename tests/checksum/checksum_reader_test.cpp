/*
 * Tests ReadChecklist on text held in memory: each line form it reads (GNU plain and escaped, BSD
 * and OpenSSL tags, SFV), how lines in no form are counted with their line numbers and reasons,
 * how listed names resolve against a base folder, which names are refused, which encodings are
 * recognised, and the line and file size limits. ReadChecklist takes the bytes, the checksum
 * file's name (its folder is the default base, and an .sfv extension changes how "name CRC" lines
 * read) and a decoder for text that is not valid UTF-8. Tests pass kNeverAnsi where UTF-8 is
 * expected, or Cp932ToUtf8 through Read. The last test feeds ChecksumFileText's output back to the
 * reader.
 */
#include "checksum/checksum_reader.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include "checksum/checksum_writer.h"
#include "files/wtf8.h"
#include "tests/support/known_digests.h"

namespace {

// Names listed relative in the tests resolve under C:\sums, the folder of these two names.
const char* const kSumsFile = R"(C:\sums\checksums.md5)";
// Same folder; only the .sfv extension differs, which lets "name CRC" lines read as SFV.
const char* const kSfvFile = R"(C:\sums\checksums.sfv)";

// Code page 932 as Windows decodes it: by the system there, by the C library's converter here.
std::string Cp932ToUtf8(std::string_view bytes) {
#ifdef _WIN32
    const int size = static_cast<int>(bytes.size());
    // The first call, with no buffer, returns the number of UTF-16 units; the second call fills a
    // buffer of that size.
    const int length = ::MultiByteToWideChar(932, 0, bytes.data(), size, nullptr, 0);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    ::MultiByteToWideChar(932, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(units.data()),
                          length);
    return Wtf8FromUtf16(units);
#else
    const iconv_t cd = iconv_open("UTF-8", "CP932");
    // Each code page 932 byte decodes to at most three UTF-8 bytes, so three times the input plus
    // a margin always has room.
    std::string out(bytes.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* dest = out.data();
    std::size_t destLeft = out.size();
    while (inLeft > 0 &&
           iconv(cd, &in, &inLeft, &dest, &destLeft) == static_cast<std::size_t>(-1)) {
        ++in;  // a byte the code page has no character for: dropped, as a test needs no more
        --inLeft;
    }
    iconv_close(cd);
    // Shortened to the bytes iconv wrote, as destLeft counts the room still unused.
    out.resize(out.size() - destLeft);
    return out;
#endif
}

std::string Utf8ToUtf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Read decodes any text that is not valid UTF-8 as code page 932.
TChecklist Read(std::string_view bytes) {
    return ReadChecklist(bytes, kSumsFile, Cp932ToUtf8);
}

// A decoder that fails the test if it is ever called, for inputs that must be read as UTF-8.
const AnsiDecoder kNeverAnsi = [](std::string_view) -> std::string {
    ADD_FAILURE() << "valid UTF-8 went to the ANSI code page";
    return {};
};

}  // namespace

// Each case is one line with no line end; the algorithm comes from its tag or from the digest's
// length.
TEST(ChecksumReader, EveryLineFormIsRead) {
    const struct {
        std::string line;
        TDigestAlgorithm algorithm;
        std::string hex;
        const char* fullName;
    } cases[] = {
        {kMd5 + " *a.iso", TDigestAlgorithm::Md5, kMd5, R"(C:\sums\a.iso)"},
        {kMd5 + "  a.iso", TDigestAlgorithm::Md5, kMd5, R"(C:\sums\a.iso)"},
        {kSha256 + " *sub/a.iso", TDigestAlgorithm::Sha256, kSha256, R"(C:\sums\sub\a.iso)"},
        {kSha256 + "  a b.iso", TDigestAlgorithm::Sha256, kSha256, R"(C:\sums\a b.iso)"},
        {"D41D8CD98F00B204E9800998ECF8427E *a.iso", TDigestAlgorithm::Md5, kMd5,
         R"(C:\sums\a.iso)"},
        {kMd5 + " * a.iso", TDigestAlgorithm::Md5, kMd5, R"(C:\sums\ a.iso)"},
        // One blank, as BSD md5 -r writes: the name starts after it, as md5sum -c reads it.
        {kMd5 + " a.iso", TDigestAlgorithm::Md5, kMd5, R"(C:\sums\a.iso)"},
        {kSha256 + " a  b.iso", TDigestAlgorithm::Sha256, kSha256, R"(C:\sums\a  b.iso)"},
        {kMd5 + "\ta.iso", TDigestAlgorithm::Md5, kMd5, R"(C:\sums\a.iso)"},
        {kCrc32 + " a.iso", TDigestAlgorithm::Crc32, kCrc32, R"(C:\sums\a.iso)"},
        {"MD5 (a (1).iso) = " + kMd5, TDigestAlgorithm::Md5, kMd5, R"(C:\sums\a (1).iso)"},
        {"SHA256 (D:\\x.iso) = " + kSha256, TDigestAlgorithm::Sha256, kSha256, R"(D:\x.iso)"},
        {"MD5(a.iso)= " + kMd5, TDigestAlgorithm::Md5, kMd5, R"(C:\sums\a.iso)"},  // OpenSSL
        {"SHA2-256(a.iso)= " + kSha256, TDigestAlgorithm::Sha256, kSha256, R"(C:\sums\a.iso)"},
        {"  \t" + kMd5 + " *a.iso", TDigestAlgorithm::Md5, kMd5, R"(C:\sums\a.iso)"},
        {kMd5 + " *a.iso\r", TDigestAlgorithm::Md5, kMd5, R"(C:\sums\a.iso)"},
        {kMd5 + " *a.iso ", TDigestAlgorithm::Md5, kMd5, R"(C:\sums\a.iso )"},
        // GNU's escaped lines.
        {"\\" + kMd5 + " *a\\\\b", TDigestAlgorithm::Md5, kMd5, R"(C:\sums\a\b)"},
        {"\\MD5 (x\\\\y) = " + kMd5, TDigestAlgorithm::Md5, kMd5, R"(C:\sums\x\y)"},
        // SHA-1, SHA-512 and CRC32, told by their tags or their lengths.
        {kSha1 + " *a.iso", TDigestAlgorithm::Sha1, kSha1, R"(C:\sums\a.iso)"},
        {kSha512 + "  a.iso", TDigestAlgorithm::Sha512, kSha512, R"(C:\sums\a.iso)"},
        {kCrc32 + " *a.iso", TDigestAlgorithm::Crc32, kCrc32, R"(C:\sums\a.iso)"},
        {"SHA1 (a.iso) = " + kSha1, TDigestAlgorithm::Sha1, kSha1, R"(C:\sums\a.iso)"},
        {"SHA512 (a.iso) = " + kSha512, TDigestAlgorithm::Sha512, kSha512, R"(C:\sums\a.iso)"},
        {"SHA2-512(a.iso)= " + kSha512, TDigestAlgorithm::Sha512, kSha512, R"(C:\sums\a.iso)"},
        {"CRC32 (a.iso) = CBF43926", TDigestAlgorithm::Crc32, kCrc32, R"(C:\sums\a.iso)"},
        // An .sfv line in a file of another name: no other form reads it.
        {"a b.zip CBF43926", TDigestAlgorithm::Crc32, kCrc32, R"(C:\sums\a b.zip)"},
    };
    // Each line is read alone against C:\sums\checksums.md5, so none is taken as SFV by extension.
    for (const auto& c : cases) {
        const TChecklist checklist = ReadChecklist(c.line, kSumsFile, kNeverAnsi);
        ASSERT_EQ(checklist.items.size(), 1u) << c.line;
        EXPECT_EQ(checklist.unreadableLines, 0u) << c.line;
        EXPECT_EQ(checklist.items[0].algorithm, c.algorithm) << c.line;
        EXPECT_EQ(checklist.items[0].expectedHex, c.hex) << c.line;
        EXPECT_EQ(checklist.items[0].fullName, c.fullName) << c.line;
    }
}

// Every entry of unreadable must become an unreadable line, not an item, and not stop the reading.
TEST(ChecksumReader, LinesInNoFormAreCountedAndTheRestIsReadInOrder) {
    const std::string unreadable[] = {
        kMd5 + " *",                                // no name
        kMd5 + "0 *a.iso",                          // 33 digits
        kMd5.substr(1) + " *a.iso",                 // 31
        "g41d8cd98f00b204e9800998ecf8427e *a.iso",  // not hex
        "SHA256 (a.iso) = " + kMd5,                 // the tag's length differs
        "MD5 (a.iso) " + kMd5,                      // no "="
        "MD5 (a.iso = " + kMd5,                     // no ")"
        "MD5 (a.iso) = " + kMd5 + " x",             // something after the digest
        "MD4 (a.iso) = " + kMd5,                    // a tag we do not know
        "\\" + kMd5 + " *a\\tb",                    // an escape GNU does not write
        "\\" + kMd5 + " *a\\",                      // half an escape
        kMd5 + " *a" + std::string(1, '\0') + "b",  // a NUL in the name
        kMd5 + " *C:a.iso",                         // relative to another drive's current folder
        kMd5 + " *\\\\.\\PhysicalDrive0",           // a device
        kMd5 + " *a:b",                             // a colon inside a part
        kMd5 + " *" + std::string(kMaxChecksumLineBytes, 'x'),  // too long
        "just words",
    };
    std::string text = "; a comment\r\n# another\r\n\r\n   \r\n" + kMd5 + " *first\n";
    for (const std::string& line : unreadable)
        text += line + "\r\n";
    // The last line has no line end and is still read.
    text += kMd5 + " *last";  // no line end
    const TChecklist checklist = ReadChecklist(text, kSumsFile, Cp932ToUtf8);
    ASSERT_EQ(checklist.items.size(), 2u);
    EXPECT_EQ(checklist.items[0].fullName, R"(C:\sums\first)");
    EXPECT_EQ(checklist.items[0].lineNumber, 5u);
    EXPECT_EQ(checklist.items[1].fullName, R"(C:\sums\last)");
    EXPECT_EQ(checklist.items[1].lineNumber, 6u + std::size(unreadable));
    EXPECT_EQ(checklist.unreadableLines, std::size(unreadable));
    ASSERT_EQ(checklist.unreadable.size(), std::size(unreadable));
    for (std::size_t i = 0; i < std::size(unreadable); ++i) {
        EXPECT_EQ(checklist.unreadable[i].lineNumber, 6 + i) << unreadable[i].substr(0, 60);
        EXPECT_FALSE(checklist.unreadable[i].reason.empty()) << unreadable[i].substr(0, 60);
    }
}

// listedName keeps the name as written, while fullName resolves it against a base folder: the
// checksum file's folder, or the folder passed as the fourth argument.
TEST(ChecksumReader, NamesAreKeptAsListedAndLookedUpFromTheFolderAskedFor) {
    const std::string text = kMd5 + " *sub/a.iso\n" + kMd5 + " *..\\b.iso\n" + kMd5 +
                             " *\\top.iso\n" + kMd5 + " *D:\\c.iso\n";
    const TChecklist fromItsFolder = ReadChecklist(text, kSumsFile, kNeverAnsi);
    const TChecklist fromElsewhere =
        ReadChecklist(text, kSumsFile, kNeverAnsi, std::string_view(R"(E:\work\here)"));
    const char* const listed[] = {"sub/a.iso", R"(..\b.iso)", R"(\top.iso)", R"(D:\c.iso)"};
    const char* const fromFolder[] = {R"(C:\sums\sub\a.iso)", R"(C:\b.iso)", R"(C:\top.iso)",
                                      R"(D:\c.iso)"};
    // From E:\work\here, "..\b.iso" goes up one level to E:\work, a rooted "\top.iso" takes the
    // base's drive E:, and a name with its own drive is left as it is.
    const char* const fromWork[] = {R"(E:\work\here\sub\a.iso)", R"(E:\work\b.iso)",
                                    R"(E:\top.iso)", R"(D:\c.iso)"};
    ASSERT_EQ(fromItsFolder.items.size(), 4u);
    ASSERT_EQ(fromElsewhere.items.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(fromItsFolder.items[i].listedName, listed[i]);
        EXPECT_EQ(fromElsewhere.items[i].listedName, listed[i]);
        EXPECT_EQ(fromItsFolder.items[i].fullName, fromFolder[i]);
        EXPECT_EQ(fromElsewhere.items[i].fullName, fromWork[i]);
    }
}

// A name on another machine still becomes an item with its full name, so it is reported in its
// place; its refusal is set at reading time instead of the line being counted unreadable.
TEST(ChecksumReader, ANameOnAnotherMachineIsListedWithItsRefusalUnlessTheFileLiesThere) {
    const std::string text = kMd5 + " *a.iso\n" + kMd5 + " *\\\\server\\share\\x.iso\n" + kMd5 +
                             " *//?/UNC/server/share/y.iso\n";
    const std::string refusal =
        "別のコンピューター \"server\" のファイルは、チェックサムファイルが同じコンピューターにある"
        "ときだけ開きます";
    const TChecklist local = ReadChecklist(text, kSumsFile, kNeverAnsi);
    ASSERT_EQ(local.items.size(), 3u);
    EXPECT_EQ(local.items[0].refusal, "");
    EXPECT_EQ(local.items[1].refusal, refusal);
    EXPECT_EQ(local.items[1].fullName, R"(\\server\share\x.iso)");
    EXPECT_EQ(local.items[2].refusal, refusal);
    EXPECT_EQ(local.unreadableLines, 0u);

    // With the checksum file itself on that server (spelled in capitals here), its names are not
    // refused, and a relative name resolves under \\SERVER\other.
    const TChecklist there = ReadChecklist(text, R"(\\SERVER\other\sums.md5)", kNeverAnsi);
    ASSERT_EQ(there.items.size(), 3u);
    for (const TChecklistItem& item : there.items)
        EXPECT_EQ(item.refusal, "") << item.fullName;
    EXPECT_EQ(there.items[0].fullName, R"(\\SERVER\other\a.iso)");
}

// SFV lines are a name then an 8-digit CRC. The name may contain blanks, tabs may align the
// digits, and hex may be lower case. A leading backslash begins a network name, not an escape.
// Lines in the other forms are still read in the same file.
TEST(ChecksumReader, SfvFilesAreReadAsSfvToolsWriteThem) {
    const std::string text =
        "; Generated by QuickSFV\r\n"
        "; a.zip  12345  12:00.00 2024-04-01\r\n"
        "a.zip CBF43926\r\n"
        "sub\\b.rar\t\tcbf43926\r\n"  // aligned, lower case
        "c d.7z CBF43926\r\n"
        "\\\\server\\share\\e.zip CBF43926\r\n"  // a leading backslash
        + kMd5 + " CBF43926\r\n"                 // a name of hex digits
        + kSha1 +
        " *mixed.iso\r\n"  // other forms still read
        "SHA512 (tagged.iso) = " +
        kSha512 +
        "\r\n"
        "no-digest.zip\r\n"
        "short.zip CBF4392\r\n";
    const TChecklist checklist = ReadChecklist(text, kSfvFile, kNeverAnsi);
    const struct {
        const char* fullName;
        TDigestAlgorithm algorithm;
    } expected[] = {
        {R"(C:\sums\a.zip)", TDigestAlgorithm::Crc32},
        {R"(C:\sums\sub\b.rar)", TDigestAlgorithm::Crc32},
        {R"(C:\sums\c d.7z)", TDigestAlgorithm::Crc32},
        {R"(\\server\share\e.zip)", TDigestAlgorithm::Crc32},
        {"C:\\sums\\d41d8cd98f00b204e9800998ecf8427e", TDigestAlgorithm::Crc32},
        {R"(C:\sums\mixed.iso)", TDigestAlgorithm::Sha1},
        {R"(C:\sums\tagged.iso)", TDigestAlgorithm::Sha512},
    };
    ASSERT_EQ(checklist.items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(checklist.items[i].fullName, expected[i].fullName);
        EXPECT_EQ(checklist.items[i].algorithm, expected[i].algorithm) << expected[i].fullName;
    }
    EXPECT_EQ(checklist.items[0].expectedHex, kCrc32);
    // "no-digest.zip" has no CRC and "short.zip" has only 7 digits, so these two lines are
    // unreadable.
    EXPECT_EQ(checklist.unreadableLines, 2u);
    // The .sfv extension is recognised in capitals as well.
    EXPECT_EQ(ReadChecklist(text, R"(C:\sums\crc.SFV)", kNeverAnsi).items.size(),
              std::size(expected));
    // Under another name the line that starts with 32 hex digits is an MD5 line with one blank,
    // as md5sum -c reads it: the digest of a file named "CBF43926".
    const TChecklist sums = ReadChecklist(text, kSumsFile, kNeverAnsi);
    ASSERT_EQ(sums.items.size(), std::size(expected));
    EXPECT_EQ(sums.items[4].fullName, R"(C:\sums\CBF43926)");
    EXPECT_EQ(sums.items[4].algorithm, TDigestAlgorithm::Md5);
}

// Every part of a name past its drive, and a network name's server and share, are names that
// Windows makes; a character it forbids there makes a line that names no file, or one whose
// name, written back relative to the checksum file, would read as another.
TEST(ChecksumReader, NamesWithCharactersWindowsForbidsAreUnreadableWithTheReason) {
    // One reason string shared by every case below that breaks the character rule.
    const std::string forbidden =
        "名前に Windows が使えない文字 (: * ? \" < > | か制御文字) があります";
    const struct {
        std::string line;
        std::string reason;
    } cases[] = {
        {kMd5 + R"( *.\C:\x\.\y)", forbidden},          // would be C:\sums\C:\x\y
        {kMd5 + " *a.txt:Zone.Identifier", forbidden},  // an alternate data stream
        {kMd5 + "  *a.iso", forbidden},                 // text mode, a name "*a.iso"
        {kMd5 + R"( *C:\x\a:b)", forbidden},
        {"MD5 (sub\\a?.iso) = " + kMd5, forbidden},
        {kMd5 + " *a*.iso", forbidden},
        {kMd5 + " *\"a\"", forbidden},
        {kMd5 + " *<a>", forbidden},
        {kMd5 + " *a|b", forbidden},
        {kMd5 + " *a\x01b", forbidden},
        {"\\" + kMd5 + "  new\\nline", forbidden},  // GNU's escape of a line break
        {"\\MD5 (x\\ry) = " + kMd5, forbidden},
        {kMd5 + " *x\\a:b\\..\\c", forbidden},  // also a part that ".." takes away
        {"MD5 (\\\\?\xC3\x82"
         "C:\\x\\y) = " +
             kMd5,
         forbidden},  // a server "?ÂC:"
        {kMd5 + R"( *\\server\sha|re\a)", forbidden},
        {kMd5 + R"( *\\?\C:\x\a?b)", forbidden},
        {kMd5 + " *C:rel", "ドライブのカレントフォルダーからの名前 (\"C:名前\" の形) は使えません"},
        {kMd5 + R"( *\\.\PhysicalDrive0)",
         "デバイスの名前 (\"\\\\.\\\" などで始まる名前) は開きません"},
        {kMd5 + R"( *\\server)", "ネットワークの名前にサーバー名か共有名がありません"},
        {"SHA256 (a.iso) = " + kMd5,
         "ダイジェストの桁数がアルゴリズムに合いません (MD5 32、SHA-1 40、SHA-256 64、SHA-512 128、"
         "CRC32 8)"},
        {"just words", "チェックサムの行の形ではありません"},
    };
    for (const auto& c : cases) {
        const TChecklist checklist = ReadChecklist(kMd5 + " *ok\n" + c.line, kSumsFile, kNeverAnsi);
        EXPECT_EQ(checklist.items.size(), 1u) << c.line;
        ASSERT_EQ(checklist.unreadable.size(), 1u) << c.line;
        EXPECT_EQ(checklist.unreadable[0].lineNumber, 2u) << c.line;
        EXPECT_EQ(checklist.unreadable[0].reason, c.reason) << c.line;
    }
    // Characters that merely look alike are the name's own.
    const TChecklist lookalikes =
        ReadChecklist(kMd5 + " *a\xEF\xBC\x9A\xEF\xBC\x9F.iso", kSumsFile, kNeverAnsi);  // ：？
    // Look-alike characters outside ASCII pass the check and stay in the name unchanged.
    EXPECT_EQ(lookalikes.items.at(0).fullName, "C:\\sums\\a\xEF\xBC\x9A\xEF\xBC\x9F.iso");
}

TEST(ChecksumReader, OnlyTheFirstThousandUnreadableLinesKeepTheirReasons) {
    std::string text = kMd5 + " *a\n";
    for (int i = 0; i < 1500; ++i)
        text += "x\n";
    const TChecklist checklist = Read(text);
    EXPECT_EQ(checklist.unreadableLines, 1500u);
    ASSERT_EQ(checklist.unreadable.size(), kMaxKeptUnreadableLines);
    EXPECT_EQ(checklist.unreadable.back().lineNumber, kMaxKeptUnreadableLines + 1);
}

TEST(ChecksumReader, ALineJustWithinTheLimitIsRead) {
    // kMd5.size() digits, " *" and this name make a line exactly kMaxChecksumLineBytes long. The
    // "too long" case in the test above uses a name of the full limit, which puts it over.
    const std::string name(kMaxChecksumLineBytes - kMd5.size() - 2, 'x');
    const TChecklist checklist = Read(kMd5 + " *" + name);
    ASSERT_EQ(checklist.items.size(), 1u);
    EXPECT_EQ(checklist.items[0].fullName, R"(C:\sums\)" + name);
}

TEST(ChecksumReader, EachEncodingIsRecognised) {
    // Characters of one, two, three and four UTF-8 bytes, the 4-byte one a surrogate pair in
    // UTF-16.
    const std::u16string name = u"\u8868\u00E9\U0001F600\u0416.iso";  // 表é😀Ж.iso
    const std::string utf8Name = "\xE8\xA1\xA8\xC3\xA9\xF0\x9F\x98\x80\xD0\x96.iso";
    const std::u16string line = std::u16string(kMd5.begin(), kMd5.end()) + u" *" + name + u"\r\n";
    const struct {
        const char* what;
        std::string bytes;
        std::string fullName;
    } cases[] = {
        {"UTF-8", kMd5 + " *" + utf8Name, "C:\\sums\\" + utf8Name},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + kMd5 + " *" + utf8Name, "C:\\sums\\" + utf8Name},
        {"UTF-16LE", Utf8ToUtf16Bytes(line, false), "C:\\sums\\" + utf8Name},
        {"UTF-16BE", Utf8ToUtf16Bytes(line, true), "C:\\sums\\" + utf8Name},
        {"UTF-16LE, a lone surrogate",
         Utf8ToUtf16Bytes(std::u16string(kMd5.begin(), kMd5.end()) + u" *a" + char16_t(0xD800),
                          false),
         "C:\\sums\\a\xED\xA0\x80"},
        // 表 in code page 932 is 0x95 0x5C: its second byte is a backslash in ASCII.
        {"code page 932", kMd5 + " *\x95\x5C\x83\x65.txt",
         "C:\\sums\\\xE8\xA1\xA8\xE3\x83\x86.txt"},
    };
    // UTF-16 is recognised by its byte-order mark in either order. The code page 932 case is not
    // valid UTF-8, so Read's decoder turns it into UTF-8 before names are split; its 0x5C trail
    // byte therefore never becomes a folder separator.
    for (const auto& c : cases) {
        const TChecklist checklist = Read(c.bytes);
        ASSERT_EQ(checklist.items.size(), 1u) << c.what;
        EXPECT_EQ(checklist.items[0].fullName, c.fullName) << c.what;
    }
}

TEST(ChecksumReader, FilesWithoutOneReadableLineAreRefusedNamingTheFile) {
    // substr(2) removes the byte-order mark Utf8ToUtf16Bytes puts first.
    const std::string utf16WithoutBom =
        Utf8ToUtf16Bytes(std::u16string(kMd5.begin(), kMd5.end()) + u" *a.iso\r\n", false)
            .substr(2);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"only a byte-order mark", "\xEF\xBB\xBF"},
        {"only comments", "; made by someone\r\n# nothing here\r\n\r\n"},
        {"garbage", "\x89PNG\r\n\x1A\n\x00\x00\x00\rIHDR\xFF\xFE\x01"},
        {"NUL bytes", std::string(1000, '\0')},
        {"UTF-16 without its mark", utf16WithoutBom},
        {"a 1 MiB line", kMd5 + " *" + std::string(1 << 20, 'a')},
    };
    // Each case has no readable line, whether it is empty, holds only comments, is not text or has
    // a single line over the line limit. Each is refused as a whole with an EChecksumFileError
    // naming the file, not returned as an empty list.
    for (const auto& c : cases) {
        try {
            Read(c.bytes);
            ADD_FAILURE() << c.what << ": read";
        } catch (const EChecksumFileError& e) {
            EXPECT_EQ(e.Message(),
                      "チェックサムファイル \"C:\\sums\\checksums.md5\" に読める行がありません")
                << c.what;
        }
    }
}

TEST(ChecksumReader, AFileLargerThan64MiBIsRefusedUnread) {
    // One entry, then comments up to the limit exactly.
    std::string bytes = kMd5 + " *a\n";
    // Each comment line is 30,002 bytes; they are added while the total stays within
    // kMaxChecksumFileBytes.
    const std::string comment = "#" + std::string(30000, 'x') + "\n";
    while (bytes.size() + comment.size() <= kMaxChecksumFileBytes)
        bytes += comment;
    // A last comment without a line end fills the gap, so the text is exactly at the limit and
    // still reads its one entry.
    bytes += '#';
    bytes.append(kMaxChecksumFileBytes - bytes.size(), 'x');
    ASSERT_EQ(bytes.size(), kMaxChecksumFileBytes);
    EXPECT_EQ(Read(bytes).items.size(), 1u);
    // One byte more than the limit: the text is refused by its size, with the size message.
    bytes += "\n";
    try {
        Read(bytes);
        ADD_FAILURE() << "read";
    } catch (const EChecksumFileError& e) {
        EXPECT_EQ(e.Message(),
                  "チェックサムファイル \"C:\\sums\\checksums.md5\" は 64 MiB "
                  "を超えるため読みません");
    }
}

// Names that could read back as something else when written: blanks at either end, ";" or "#"
// first, an SFV-like ending, a leading digest, a whole tagged line, a lone surrogate, a network
// name. Every one must come back exactly, so the writer must pick a form the reader cannot
// mistake.
TEST(ChecksumReader, WhatTheWriterWritesReadsBackAsTheSameEntries) {
    const std::vector<TChecksumEntry> entries = {
        {R"(C:\sums\a (1).iso)", TDigestAlgorithm::Md5, kMd5},
        {"C:\\sums\\\xE8\xA1\xA8\\\xF0\x9F\x98\x80 \xD0\x96", TDigestAlgorithm::Md5, kMd5},
        {"C:\\sums\\lone\xED\xB0\x80", TDigestAlgorithm::Md5, kMd5},
        {R"(C:\sums\ leading space)", TDigestAlgorithm::Md5, kMd5},
        {R"(C:\sums\trailing space )", TDigestAlgorithm::Md5, kMd5},
        {R"(C:\sums\;semicolon)", TDigestAlgorithm::Md5, kMd5},
        {R"(C:\sums\#hash)", TDigestAlgorithm::Md5, kMd5},
        {R"(C:\sums\x CBF43926)", TDigestAlgorithm::Md5, kMd5},
        {"C:\\sums\\" + kMd5 + "  x", TDigestAlgorithm::Md5, kMd5},
        {R"(C:\sums\MD5 (x) = d41d8cd98f00b204e9800998ecf8427e)", TDigestAlgorithm::Md5, kMd5},
        {R"(\\server\share\b.bin)", TDigestAlgorithm::Md5, kMd5},
    };
    // For each algorithm, two lists are used: one with only that algorithm, and one with SHA-256
    // and CRC32 entries added. Each is written by ChecksumFileText and read back under three file
    // names: the algorithm's own extension, .md5 and .sfv. This covers SFV reading of files that
    // are not pure CRC32.
    for (TDigestAlgorithm algorithm : kDigestAlgorithms) {
        const std::string hex = algorithm == TDigestAlgorithm::Crc32    ? kCrc32
                                : algorithm == TDigestAlgorithm::Sha1   ? kSha1
                                : algorithm == TDigestAlgorithm::Sha256 ? kSha256
                                : algorithm == TDigestAlgorithm::Sha512 ? kSha512
                                                                        : kMd5;
        std::vector<TChecksumEntry> one(entries);
        for (TChecksumEntry& entry : one)
            entry = {entry.name, algorithm, hex};
        std::vector<TChecksumEntry> mixed(one);
        mixed.push_back({R"(C:\sums\sha.bin)", TDigestAlgorithm::Sha256, kSha256});
        mixed.push_back({R"(C:\sums\crc.bin)", TDigestAlgorithm::Crc32, kCrc32});
        // Each list in a file named for its algorithm, and in files of the other kinds.
        const std::string named = R"(C:\sums\checksums.)" + std::string(Facts(algorithm).extension);
        // Every list and file name pair must give back the same number of items, no unreadable
        // lines, and each name, algorithm and digest in order.
        for (const std::vector<TChecksumEntry>* list : {&one, &mixed}) {
            for (const std::string& file : {named, std::string(kSumsFile), std::string(kSfvFile)}) {
                const TChecklist checklist =
                    ReadChecklist(ChecksumFileText(*list, file), file, kNeverAnsi);
                ASSERT_EQ(checklist.items.size(), list->size()) << file;
                EXPECT_EQ(checklist.unreadableLines, 0u) << file;
                for (std::size_t i = 0; i < list->size(); ++i) {
                    EXPECT_EQ(checklist.items[i].fullName, (*list)[i].name) << file;
                    EXPECT_EQ(checklist.items[i].algorithm, (*list)[i].algorithm) << file;
                    EXPECT_EQ(checklist.items[i].expectedHex, (*list)[i].hex) << file;
                }
            }
        }
    }
}
