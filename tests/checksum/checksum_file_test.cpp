/*
 * Tests saving checksum files and verifying the files they list. Each test hashes files in
 * temporary folders into entries and saves them with SaveChecksumFile. It then reads them back
 * through ReadChecklistFile and VerifyListedFiles and compares the report lines and tally with
 * fixed text. Other tests verify embedded files written by GNU md5sum and sha256sum, and run saved
 * files through those native tools when the test runs under Wine. The rest check that broken,
 * oversized, missing or unsavable checksum files raise the expected error and leave the folder's
 * contents as they were.
 */
#include "checksum/checksum_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "checksum/checksum_writer.h"
#include "checksum/listed_files.h"
#include "hashes/digests.h"
#include "files/file_stream.h"
#include "files/system_error.h"
#include "files/text_encoding.h"
#include "tests/support/fixture_resource.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kCafe = "caf\xC3\xA9 \xF0\x9F\x98\x80.txt";  // outside code page 932
const std::string kHyouji = "\xE8\xA1\xA8\xE7\xA4\xBA.txt";    // 表示.txt

// The files GNU's tools described, in the folder dir.
void WriteFixtureData(const TempDir& dir) {
    dir.Folder("sub");
    dir.File("a.txt", FixtureResource(L"FIXTURE_A_TXT"));
    dir.File("sub\\b.bin", FixtureResource(L"FIXTURE_B_BIN"));
    // These five names and contents are what the five-file fixtures are expected to match;
    // WhatMd5sumAndSha256sumWroteVerifies counts matches and would see a failure for any file
    // renamed or changed here.
    dir.File(kCafe, FixtureResource(L"FIXTURE_CAFE_TXT"));
    dir.File(kHyouji, FixtureResource(L"FIXTURE_HYOUJI_TXT"));
    dir.File("empty", FixtureResource(L"FIXTURE_EMPTY"));
}

// Report lines in the order the verifier called back (two per checked item or unreadable line),
// with the tally VerifyListedFiles returned.
struct Verified {
    std::vector<std::string> lines;
    TCheckTally tally;
};

// Each callback appends two lines, so lines[2*i] and lines[2*i+1] belong to the i-th report: a
// name and its result, or an unreadable line's heading and its reason. Tests that compare whole
// vectors therefore also check that reports arrive in the file's order.
Verified Verify(const std::string& checksumFile) {
    Verified verified;
    verified.tally = VerifyListedFiles(
        ReadChecklistFile(checksumFile),
        [&](const TChecklistItem& item, const TCheckResult& result) {
            verified.lines.push_back(CheckNameLine(item));
            verified.lines.push_back(CheckResultLine(item, result));
        },
        [&](const TUnreadableLine& line) {
            verified.lines.push_back(UnreadableLineHeading(line));
            verified.lines.push_back(UnreadableLineResult(line));
        });
    return verified;
}

// The names in a folder, sorted.
std::vector<std::string> NamesIn(std::string folder) {
    // Trailing backslashes are dropped so that appending "\*" gives a single separator, e.g. for a
    // path ending in "\".
    while (folder.ends_with('\\'))
        folder.pop_back();
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE find = ::FindFirstFileW((SystemPath(folder) + L"\\*").c_str(), &found);
    // A folder that cannot be listed yields no names, which the callers' comparisons then show as
    // a mismatch.
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = WideToUtf8(found.cFileName);
        if (name != "." && name != "..")
            names.push_back(name);
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    // Sorted, so comparisons do not depend on the order the system enumerates entries in.
    std::sort(names.begin(), names.end());
    return names;
}

// The entry keeps the name exactly as given; SaveChecksumFile decides whether to write it relative
// or in full.
TChecksumEntry EntryOf(const std::string& name,
                       TDigestAlgorithm algorithm = TDigestAlgorithm::Md5) {
    TFileStream file(name, fmOpenRead);
    return {name, algorithm, HexDigestOfStream(file, algorithm)};
}

// Runs a shell command line on the Unix side of Wine in folder, its output and exit code kept
// in files there: the native tools, which know nothing of Windows, read what we write. Empty
// when not under Wine.
struct UnixOutcome {
    std::string output;
    std::string exitCode;
};
// Both Wine exports are looked up by name at run time; outside Wine either lookup returns null and
// the caller turns the empty result into a skipped test.
std::optional<UnixOutcome> RunOnTheUnixSide(const TempDir& dir, const std::string& command) {
    using UnixFileName = char*(__cdecl*)(const wchar_t*);
    using Spawn = LONG(WINAPI*)(char* const*, int);
    const auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    const auto spawn = reinterpret_cast<Spawn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"ntdll"), "__wine_unix_spawnvp")));
    if (unixFileName == nullptr || spawn == nullptr)
        return std::nullopt;
    // The Windows path of the temporary folder becomes a Unix path; its buffer is released with
    // HeapFree once the spawn has used it.
    char* folder = unixFileName(SystemPath(dir.Path("")).c_str());
    if (folder == nullptr)
        return std::nullopt;
    // The folder reaches the script as $1 (with "sh" as $0) instead of being spliced into it, so
    // spaces or quotes in it need no escaping. Standard output and errors go to output.txt, and
    // the exit code is written to rc.txt only after the command ends.
    std::string script = "cd \"$1\" && { " + command + "; } >output.txt 2>&1; echo $? >rc.txt";
    std::string sh = "/bin/sh", dashC = "-c", zero = "sh";
    char* argv[] = {sh.data(), dashC.data(), script.data(), zero.data(), folder, nullptr};
    const LONG status = spawn(argv, TRUE);
    ::HeapFree(::GetProcessHeap(), 0, folder);
    // If the shell did not start, the exit code is left empty, so a caller's check for "0\n" fails
    // and shows this output.
    if (status != 0)
        return UnixOutcome{"cannot start /bin/sh: " + std::to_string(status), ""};
    // Its end is the exit code's line, written last.
    for (int i = 0; i < 600 && !ContentOf(dir.Path("rc.txt")).ends_with("\n"); ++i)
        ::Sleep(100);
    // The poll above waits at most 600 × 100 ms, that is 60 seconds; after that, whatever the
    // files hold is returned as it stands.
    return UnixOutcome{ContentOf(dir.Path("output.txt")), ContentOf(dir.Path("rc.txt"))};
}

}  // namespace

TEST(ChecksumFile, SavedThenVerifiedThenChangedRemovedAndHeld) {
    // A second folder, so that one entry lies outside the checksum file's folder and must be saved
    // under its full name.
    TempDir dir, elsewhere;
    dir.Folder("sub");
    // In order: a file at the top, one in a subfolder with a name outside code page 932, an empty
    // file, the file in the other folder, and the file that is later held open.
    const std::vector<std::string> names = {
        dir.File("a.txt", "abc"), dir.File("sub\\" + kCafe, "caf\xC3\xA9"), dir.File(kHyouji, ""),
        elsewhere.File("far.bin", "far"), dir.File("held.txt", "held")};
    std::vector<TChecksumEntry> entries;
    for (const std::string& name : names)
        entries.push_back(EntryOf(name));
    const std::string sums = dir.Path("checksums.md5");
    SaveChecksumFile(sums, entries);

    // Each line is the digest, a space, "*", the name and CRLF. The subfolder's backslash is
    // written as "/", and names[3] appears as its full Windows name.
    EXPECT_EQ(ContentOf(sums),
              "900150983cd24fb0d6963f7d28e17f72 *a.txt\r\n"
              "07117fe4a1ebd544965dc19573183da2 *sub/" +
                  kCafe +
                  "\r\n"
                  "d41d8cd98f00b204e9800998ecf8427e *" +
                  kHyouji +
                  "\r\n"
                  "17d965747c701d6ffb406cad0f4265dc *" +
                  names[3] +
                  "\r\n"
                  "0eb29f5d6149e84750bcd6f6e741a7a1 *held.txt\r\n")
        << "relative names inside the folder, full ones outside it, no byte-order mark";
    Verified all = Verify(sums);
    EXPECT_EQ(all.tally.matched, 5u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A verified item's name line shows the full name it resolved to, which equals the name it
        // was saved from.
        EXPECT_EQ(all.lines[2 * i], names[i]);
        EXPECT_EQ(all.lines[2 * i + 1], entries[i].hex + "  一致");
    }

    // Three changes, one per kind of result: new content changes a.txt's digest, far.bin is
    // deleted, and held.txt is kept open without sharing so that opening it fails.
    dir.File("a.txt", "abd");
    ::DeleteFileW(SystemPath(names[3]).c_str());
    HeldOpen held(names[4]);
    const Verified after = Verify(sums);
    // A mismatch shows the digest now computed, then the saved one in parentheses; names[1] and
    // names[2] still match.
    EXPECT_EQ(
        after.lines,
        (std::vector<std::string>{
            names[0], "4911e516e5aa21d327512e0c8b197616  不一致 (期待値 " + entries[0].hex + ")",
            names[1], entries[1].hex + "  一致", names[2], entries[2].hex + "  一致", names[3],
            "開けません: " + SystemErrorText(ERROR_FILE_NOT_FOUND), names[4],
            "開けません: 共有違反です。"}));
    // The tally counts 2 matches (names[1], names[2]), 1 mismatch (a.txt) and 2 files that could
    // not be opened (far.bin, held.txt).
    EXPECT_EQ(CheckSummaryLine(after.tally),
              "検証結果: 一致 2 / 不一致 1 / 開けません 2 / 読めない行 0");
}

TEST(ChecksumFile, ASavedFileWithSubfoldersIsReadBackByMd5sumAndSha256sumOnUnix) {
    TempDir dir;
    dir.Folder("sub");
    // Two levels of subfolders, so the saved name has more than one "/" for the Unix tools to
    // follow.
    dir.Folder("sub\\\xE6\xB7\xB1\xE3\x81\x84");  // sub\深い
    const std::string nested =
        "sub\\\xE6\xB7\xB1\xE3\x81\x84\\\xE3\x83\x8D\xE3\x82\xB9\xE3\x83\x88.txt";
    const std::vector<std::string> names = {dir.File("a.txt", "abc"), dir.File(nested, "nested"),
                                            dir.File("sub\\b c.txt", "")};
    for (TDigestAlgorithm algorithm : {TDigestAlgorithm::Md5, TDigestAlgorithm::Sha256}) {
        std::vector<TChecksumEntry> entries;
        for (const std::string& name : names)
            entries.push_back(EntryOf(name, algorithm));
        // Each pass saves under the suggested name, which the commands below expect to be
        // checksums.md5 and checksums.sha256 in the same folder.
        SaveChecksumFile(dir.Path(SuggestedChecksumFileName(entries)), entries);
    }
    // md5sum -c and sha256sum -c print one "name: OK" line per entry in the file's order, with the
    // saved "/" separators.
    const std::string listed =
        "a.txt: OK\nsub/\xE6\xB7\xB1\xE3\x81\x84/\xE3\x83\x8D\xE3\x82\xB9\xE3\x83\x88.txt: "
        "OK\nsub/b c.txt: OK\n";
    // LC_ALL=C keeps the tools' output unlocalised, so "OK" is literal.
    const std::optional<UnixOutcome> md5 =
        RunOnTheUnixSide(dir, "LC_ALL=C md5sum -c checksums.md5");
    if (!md5)
        GTEST_SKIP() << "not under Wine: no Unix side to run md5sum on";
    EXPECT_EQ(md5->output, listed);
    EXPECT_EQ(md5->exitCode, "0\n");
    const std::optional<UnixOutcome> sha256 =
        RunOnTheUnixSide(dir, "LC_ALL=C sha256sum -c checksums.sha256");
    // The first run proved a Unix side exists, so an empty result here is a failure, not a skip.
    ASSERT_TRUE(sha256);
    EXPECT_EQ(sha256->output, listed);
    EXPECT_EQ(sha256->exitCode, "0\n");
}

TEST(ChecksumFile, ManyFilesAreReportedLineByLineInTheFilesOrder) {
    // Mixed sizes, so that the workers finish the files out of their order; after the save,
    // every seventh file is changed and every eleventh removed.
    TempDir dir;
    // A fixed seed, so the sizes and bytes are the same on every run.
    std::mt19937 random(17);
    std::vector<std::string> names;
    std::vector<TChecksumEntry> entries;
    for (int i = 0; i < 200; ++i) {
        // Every tenth file (i = 0, 10, …) holds 200,000 to 999,999 random bytes; the others hold
        // fewer than 5,000.
        std::string bytes(i % 10 == 0 ? 200'000 + random() % 800'000 : random() % 5'000, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        names.push_back(dir.File(std::to_string(i) + ".bin", bytes));
        entries.push_back(EntryOf(names.back()));
    }
    const std::string sums = dir.Path("checksums.md5");
    SaveChecksumFile(sums, entries);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < names.size(); ++i) {
        expected.push_back(names[i]);
        // Removal is tested first, so a file matching both rules is removed, not changed. Of
        // 0..199, i % 11 == 5 gives 18 files (5 through 192); i % 7 == 3 gives 29, of which 38,
        // 115 and 192 are already removed, leaving 26 changed.
        if (i % 11 == 5) {
            ::DeleteFileW(SystemPath(names[i]).c_str());
            expected.push_back("開けません: " + SystemErrorText(ERROR_FILE_NOT_FOUND));
        } else if (i % 7 == 3) {
            dir.File(std::to_string(i) + ".bin", "changed");
            // The digest of the new content, hashed after the rewrite, is the one the verifier
            // should report as found.
            expected.push_back(EntryOf(names[i]).hex + "  不一致 (期待値 " + entries[i].hex + ")");
        } else {
            expected.push_back(entries[i].hex + "  一致");
        }
    }
    const Verified verified = Verify(sums);
    EXPECT_EQ(verified.lines, expected);
    // 200 files − 18 removed − 26 changed = 156 matches.
    EXPECT_EQ(CheckSummaryLine(verified.tally),
              "検証結果: 一致 156 / 不一致 26 / 開けません 18 / 読めない行 0");
}

TEST(ChecksumFile, WhatMd5sumAndSha256sumWroteVerifies) {
    const struct {
        const wchar_t* resource;
        std::size_t files;
    } cases[] = {
        {L"FIXTURE_MD5SUM_TEXT", 5},      {L"FIXTURE_MD5SUM_BINARY", 5},
        {L"FIXTURE_MD5SUM_TAG", 5},       {L"FIXTURE_SHA256SUM_TEXT", 5},
        {L"FIXTURE_SHA256SUM_BINARY", 5}, {L"FIXTURE_SHA256SUM_TAG", 5},
        {L"FIXTURE_MIXED_TAG", 5},        {L"FIXTURE_CP932_CRLF", 3},
        {L"FIXTURE_UTF8_BOM", 5},         {L"FIXTURE_UTF16LE_BOM", 5},
    };
    TempDir dir;
    WriteFixtureData(dir);
    // Each case overwrites the same "sums" file in the folder holding the fixture data, so names
    // listed relative resolve to those files.
    for (const auto& c : cases) {
        const std::string sums = dir.File("sums", FixtureResource(c.resource));
        const Verified verified = Verify(sums);
        EXPECT_EQ(verified.tally.matched, c.files) << WideToUtf8(c.resource);
        EXPECT_TRUE(verified.tally.AllGood()) << WideToUtf8(c.resource);
        ASSERT_GE(verified.lines.size(), 2u);
        // Every fixture is expected to list a.txt first, which the report shows as its full name
        // in this folder.
        EXPECT_EQ(verified.lines[0], dir.Path("a.txt"));
    }
}

TEST(ChecksumFile, ANameOnAnotherMachineIsNotOpenedAndBadLinesAreShownInTheirPlaces) {
    TempDir dir;
    const std::string a = dir.File("a.txt", "abc");
    const std::string refusal =
        "開けません: 別のコンピューター \"server\" "
        "のファイルは、チェックサムファイルが同じコンピュー"
        "ターにあるときだけ開きます";
    // A server name in either spelling is refused before opening, and the report shows it in its
    // plain "\\server\share" form. Unreadable lines (2 and 5) are reported where they fall, with a
    // heading naming the line, instead of being gathered at the end.
    const std::string sums =
        dir.File("sums.md5",
                 "900150983cd24fb0d6963f7d28e17f72 *\\\\server\\share\\x.txt\r\n"
                 "not a line\r\n"
                 "900150983cd24fb0d6963f7d28e17f72 *a.txt\r\n"
                 "900150983cd24fb0d6963f7d28e17f72 *//?/UNC/server/share/y.txt\r\n"
                 "900150983cd24fb0d6963f7d28e17f72 *C:a.txt\r\n");
    const Verified verified = Verify(sums);
    EXPECT_EQ(verified.lines,
              (std::vector<std::string>{
                  R"(\\server\share\x.txt)", refusal, "2 行目",
                  "読めない行: チェックサムの行の形ではありません", a,
                  "900150983cd24fb0d6963f7d28e17f72  一致", R"(\\server\share\y.txt)", refusal,
                  "5 行目",
                  "読めない行: ドライブのカレントフォルダーからの名前 (\"C:名前\" の形) は使えません"}));
    // 1 match (a.txt), 2 refused server names counted as not opened, and 2 unreadable lines.
    EXPECT_EQ(CheckSummaryLine(verified.tally),
              "検証結果: 一致 1 / 不一致 0 / 開けません 2 / 読めない行 2");
}

TEST(ChecksumFile, BrokenFilesAreRefusedWithAMessageAndNothingIsWritten) {
    std::string utf16WithoutBom;
    // Each ASCII byte followed by a zero byte: the line's UTF-16LE form with no byte-order mark.
    for (char c : std::string("d41d8cd98f00b204e9800998ecf8427e *a.txt\r\n")) {
        utf16WithoutBom += c;
        utf16WithoutBom += '\0';
    }
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage", "\x89PNG\r\n\x1A\n\xFF\xD8\xFF\xE0 JFIF"},
        {"NUL bytes", std::string(4096, '\0')},
        {"a 1 MiB line", "d41d8cd98f00b204e9800998ecf8427e *" + std::string(1 << 20, 'a')},
        {"UTF-16 without its mark", utf16WithoutBom},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string sums = dir.File("sums.md5", c.bytes);
        try {
            ReadChecklistFile(sums);
            ADD_FAILURE() << c.what << ": read";
        } catch (const EChecksumFileError& e) {
            EXPECT_EQ(e.Message(), "チェックサムファイル \"" + sums + "\" に読める行がありません")
                << c.what;
        }
        // Reading a checksum file that is refused leaves nothing behind and does not alter it: the
        // folder still holds only that file, byte for byte.
        EXPECT_EQ(NamesIn(dir.Path("")), std::vector<std::string>{"sums.md5"}) << c.what;
        EXPECT_EQ(ContentOf(sums), c.bytes) << c.what;
    }
}

TEST(ChecksumFile, AFileOver64MiBIsRefusedBeforeItIsRead) {
    TempDir dir;
    const std::string sums = dir.Path("huge.md5");
    {
        // The file is extended to one byte over kMaxChecksumFileBytes by moving the end, without
        // writing any content.
        const HANDLE file = ::CreateFileW(SystemPath(sums).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        LARGE_INTEGER size;
        size.QuadPart = kMaxChecksumFileBytes + 1;
        ::SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
        ::SetEndOfFile(file);
        ::CloseHandle(file);
    }
    HeldOpen writer(sums, FILE_SHARE_READ);  // no read at all would still see the size
    try {
        ReadChecklistFile(sums);
        FAIL() << "read";
    } catch (const EChecksumFileError& e) {
        EXPECT_EQ(e.Message(),
                  "チェックサムファイル \"" + sums + "\" は 64 MiB を超えるため読みません");
    }
}

TEST(ChecksumFile, AMissingChecksumFileNamesTheSystemsReason) {
    TempDir dir;
    try {
        ReadChecklistFile(dir.Path("none.md5"));
        FAIL() << "read";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "ファイル \"" + dir.Path("none.md5") + "\". " +
                                   SystemErrorText(ERROR_FILE_NOT_FOUND) + " は開けません");
    }
}

TEST(ChecksumFile, AFailedSaveLeavesTheEarlierFileWholeAndNoTemporaryFile) {
    TempDir dir;
    const std::string earlier = "d41d8cd98f00b204e9800998ecf8427e *earlier\r\n";
    const std::vector<TChecksumEntry> entries = {
        {dir.Path("new"), TDigestAlgorithm::Md5, "900150983cd24fb0d6963f7d28e17f72"}};

    // The target open in another program that lets nobody delete or rename it: the new file is
    // written, and the replacing fails.
    const std::string held = dir.File("held.md5", earlier);
    {
        // The target is open with read sharing only while the save runs; the save must fail with
        // EFSaveError, whose message names the file.
        HeldOpen reader(held, FILE_SHARE_READ);
        try {
            SaveChecksumFile(held, entries);
            ADD_FAILURE() << "saved over a file held open";
        } catch (const EFSaveError& e) {
            EXPECT_TRUE(e.Message().starts_with("ファイル \"" + held + "\". ")) << e.Message();
            EXPECT_TRUE(e.Message().ends_with(" は保存できません")) << e.Message();
        }
    }
    // After the failure the earlier content is intact, and the folder holds no temporary file from
    // the attempt.
    EXPECT_EQ(ContentOf(held), earlier);
    EXPECT_EQ(NamesIn(dir.Path("")), std::vector<std::string>{"held.md5"});

    // A folder that is not there: nothing can even start.
    EXPECT_THROW(SaveChecksumFile(dir.Path("missing\\sums.md5"), entries), EFSaveError);
    // The save into a missing folder created nothing in the folder above it either.
    EXPECT_EQ(NamesIn(dir.Path("")), std::vector<std::string>{"held.md5"});
}

TEST(ChecksumFile, ASaveReplacesTheEarlierFile) {
    TempDir dir;
    const std::string sums = dir.File("sums.md5", "old, and longer than what replaces it\r\n");
    SaveChecksumFile(sums,
                     {{dir.Path("a"), TDigestAlgorithm::Md5, "900150983cd24fb0d6963f7d28e17f72"}});
    // The old content was longer, so an exact match shows that no old bytes remain at the end; the
    // folder list shows no leftover file.
    EXPECT_EQ(ContentOf(sums), "900150983cd24fb0d6963f7d28e17f72 *a\r\n");
    EXPECT_EQ(NamesIn(dir.Path("")), std::vector<std::string>{"sums.md5"});
}
