// The command line through the real programs, started the way users and scripts start them:
// cmd runs a batch file that types "varrow ..." (cmd finds varrow.com by PATHEXT), sends the
// lines to files and reads back %ERRORLEVEL%.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "cmdline_fixtures.h"
#include "tests/cmdline/varrow_com_runs.h"
#include "hashes/digests.h"
#include "files/text_encoding.h"
#include "files/system_error.h"
#include "tests/support/gui.h"
#include "tests/support/links.h"
#include "tests/support/memory_stream.h"
#include "tests/support/odd_names.h"
#include "tests/support/temp_dir.h"

TEST(CommandLine, DigestLinesAreWhatTheSumToolsAndSfvToolsWriteWithCrlf) {
    TempDir dir;
    const std::string files = WriteFixtures(dir);
    const struct {
        const char* command;
        std::string_view expected;
    } cases[] = {
        {"/md5 *", k_md5sum_output},       {"/SHA1 *", k_sha1sum_output},
        {"/SHA256 *", k_sha256sum_output}, {"/sha512 *", k_sha512sum_output},
        {"/crc32 *", k_sfv_output},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunFromBatch(dir, files, c.command);
        EXPECT_EQ(outcome.out, WithCrlf(c.expected)) << c.command;
        EXPECT_EQ(outcome.err, "") << c.command;
        EXPECT_EQ(outcome.exitCode, 0) << c.command;
    }
}

// A value copied from a download page, in whatever form the page shows it, is held against each
// file as md5sum -c would hold its line; one digit off fails.
TEST(CommandLine, ExpectSaysOkOrFailedAfterEachLineAndFailsTheRunOnAMismatch) {
    TempDir dir;
    const std::string files = WriteFixtures(dir);
    const std::string_view sums = k_sha256sum_output;
    const std::string abcLine(sums.substr(0, sums.find('\n')));
    ASSERT_TRUE(abcLine.ends_with(" *abc.txt")) << abcLine;
    const std::string abc = abcLine.substr(0, 64);
    std::string colons;
    for (std::size_t i = 0; i < abc.size(); i += 2)
        colons.append(i ? ":" : "").append(abc.substr(i, 2));
    std::string oneOff = abc;
    oneOff[40] = oneOff[40] == '0' ? '1' : '0';

    const Outcome ok = RunFromBatch(dir, files, "/sha256 abc.txt /expect SHA256:" + colons);
    EXPECT_EQ(ok.out, abcLine + "\r\nabc.txt: OK\r\n");
    EXPECT_EQ(ok.err, "");
    EXPECT_EQ(ok.exitCode, 0);

    const Outcome off = RunFromBatch(dir, files, "/sha256 abc.txt /expect " + oneOff);
    EXPECT_EQ(off.out, abcLine + "\r\nabc.txt: FAILED\r\n");
    EXPECT_EQ(off.exitCode, 1);

    // Several files: each compared, one match is not enough.
    const Outcome two = RunFromBatch(dir, files, "/sha256 abc.txt empty.bin /expect " + abc);
    EXPECT_TRUE(Contains(two.out, "abc.txt: OK\r\n")) << two.out;
    EXPECT_TRUE(Contains(two.out, "empty.bin: FAILED\r\n")) << two.out;
    EXPECT_EQ(two.exitCode, 1);
}

// Each tool's own file, and one that mixes every form, verify whole; a changed digest in each
// form fails.
TEST(CommandLine, CheckReadsEveryAlgorithmInEveryForm) {
    TempDir dir;
    const std::string files = WriteFixtures(dir);
    const auto firstLine = [](std::string_view sums) {
        return std::string(sums.substr(0, sums.find('\n') + 1));
    };
    std::string mixed = firstLine(k_sha1sum_output) + firstLine(k_sha512sum_output);
    mixed += "CRC32 (" + std::string(kCommandFixtures[0].name) +
             ") = " + firstLine(k_sfv_output).substr(firstLine(k_sfv_output).size() - 9);
    const struct {
        const char* file;
        std::string content;
        std::size_t lines;
    } cases[] = {
        {"sums.sha1", std::string(k_sha1sum_output), std::size(kCommandFixtures)},
        {"SHA512SUMS", std::string(k_sha512sum_output), std::size(kCommandFixtures)},
        {"sums.sfv", "; made by gzip\n" + std::string(k_sfv_output), std::size(kCommandFixtures)},
        {"mixed.txt", mixed, 3},
    };
    for (const auto& c : cases) {
        dir.File(std::string("files\\") + c.file, c.content);
        const Outcome good = RunFromBatch(dir, files, std::string("/check ") + c.file);
        EXPECT_EQ(std::count(good.out.begin(), good.out.end(), '\n'), static_cast<long>(c.lines))
            << c.file << ": " << good.out;
        EXPECT_EQ(good.out.find("FAILED"), std::string::npos) << c.file << ": " << good.out;
        EXPECT_EQ(good.err, "") << c.file;
        EXPECT_EQ(good.exitCode, 0) << c.file;
    }
    const std::string sfvLine = firstLine(k_sfv_output);
    dir.File("files\\bad.sfv", sfvLine.substr(0, sfvLine.size() - 9) + "00000000\n");
    const Outcome bad = RunFromBatch(dir, files, "/check bad.sfv");
    EXPECT_EQ(bad.out, std::string(kCommandFixtures[0].name) + ": FAILED\r\n");
    EXPECT_EQ(bad.exitCode, 1);
}

TEST(CommandLine, CheckSaysWhatMd5sumCheckSaysAndSumsUpFailuresOnStandardError) {
    TempDir dir;
    const std::string files = WriteFixtures(dir);
    // sha256sum's own file verifies whole.
    dir.File("files\\sums.sha256", std::string(k_sha256sum_output));
    const Outcome good = RunFromBatch(dir, files, "/check sums.sha256");
    std::string expected;
    for (const CommandFixture& fixture : kCommandFixtures)
        expected += std::string(fixture.name) + ": OK\r\n";
    EXPECT_EQ(good.out, expected);
    EXPECT_EQ(good.err, "");
    EXPECT_EQ(good.exitCode, 0);

    // One digest changed, one file gone, one line of nonsense.
    std::string sums = "00000000000000000000000000000000 *abc.txt\n";
    sums += Md5sumOf("empty.bin") + " *empty.bin\n";
    sums += Md5sumOf("odd.bin") + "  gone.bin\n";
    sums += "this is no checksum line\n";
    dir.File("files\\sums.md5", sums);
    const Outcome bad = RunFromBatch(dir, files, "/check sums.md5 nosuch.md5");
    EXPECT_EQ(bad.out, "abc.txt: FAILED\r\nempty.bin: OK\r\ngone.bin: FAILED open or read\r\n");
    // Why, as md5sum -c tells it, and the line that could not be read, in the file's order.
    EXPECT_TRUE(bad.err.starts_with(
        "gone.bin: " + SystemErrorText(ERROR_FILE_NOT_FOUND) +
        "\r\nsums.md5: 4 行目: チェックサムの行の形ではありません\r\n"
        "検証結果: 一致 1 / 不一致 1 / 開けません 1 / 読めない行 1\r\nファイル \"" +
        dir.Path("files\\nosuch.md5") + "\". "))
        << bad.err;
    EXPECT_EQ(bad.exitCode, 1);
}

TEST(CommandLine, CheckLooksNamesUpFromTheCurrentFolderAndPrintsThemAsListedAsMd5sumDoes) {
    TempDir dir;
    const std::string top = dir.Folder("top");
    const std::string sub = dir.Folder("top\\sub");
    dir.File("top\\sub\\a.txt", "abc");
    dir.File("top\\sub\\b.txt", "");
    const std::string okA = "900150983cd24fb0d6963f7d28e17f72";
    const std::string okB = "d41d8cd98f00b204e9800998ecf8427e";

    // Written from the folder above into the subfolder: names relative to the folder above.
    const Outcome fromAbove = RunFromBatch(dir, top, "/md5 sub\\*.txt");
    EXPECT_EQ(fromAbove.out, okA + " *sub\\a.txt\r\n" + okB + " *sub\\b.txt\r\n");
    dir.File("top\\sub\\sums.md5", fromAbove.out + okA + " *sub/a.txt\r\n");
    const Outcome above = RunFromBatch(dir, top, "/check sub\\sums.md5");
    EXPECT_EQ(above.out, "sub\\a.txt: OK\r\nsub\\b.txt: OK\r\nsub/a.txt: OK\r\n");
    EXPECT_EQ(above.err, "");
    EXPECT_EQ(above.exitCode, 0);
    // From inside, those names name nothing, as with md5sum -c.
    const Outcome inside = RunFromBatch(dir, sub, "/check sums.md5");
    EXPECT_EQ(inside.out,
              "sub\\a.txt: FAILED open or read\r\nsub\\b.txt: FAILED open or read\r\n"
              "sub/a.txt: FAILED open or read\r\n");
    EXPECT_EQ(inside.exitCode, 1);

    // Written from inside: checked from inside, and from above by its relative name.
    const Outcome fromInside = RunFromBatch(dir, sub, "/md5 *.txt");
    dir.File("top\\sub\\here.md5", fromInside.out);
    const Outcome here = RunFromBatch(dir, sub, "/check here.md5");
    EXPECT_EQ(here.out, "a.txt: OK\r\nb.txt: OK\r\n");
    EXPECT_EQ(here.exitCode, 0);
    const Outcome upThere = RunFromBatch(dir, top, "/check sub\\here.md5");
    EXPECT_EQ(upThere.out, "a.txt: FAILED open or read\r\nb.txt: FAILED open or read\r\n");
    EXPECT_EQ(upThere.exitCode, 1);
}

TEST(CommandLine, CheckOpensNoNameOnAnotherMachineAndSaysWhy) {
    TempDir dir;
    const std::string folder = dir.Folder("files");
    dir.File("files\\a.txt", "abc");
    dir.File("files\\sums.md5",
             "900150983cd24fb0d6963f7d28e17f72 *//server/share/a.txt\r\n"
             "900150983cd24fb0d6963f7d28e17f72 *a.txt\r\n");
    const Outcome outcome = RunFromBatch(dir, folder, "/check sums.md5");
    EXPECT_EQ(outcome.out, "//server/share/a.txt: FAILED open or read\r\na.txt: OK\r\n");
    EXPECT_EQ(outcome.err,
              "//server/share/a.txt: 別のコンピューター \"server\" のファイルは、チェックサムファイ"
              "ルが同じコンピューターにあるときだけ開きます\r\n"
              "検証結果: 一致 1 / 不一致 0 / 開けません 1 / 読めない行 0\r\n");
    EXPECT_EQ(outcome.exitCode, 1);
}

TEST(CommandLine, ExitCodesThroughErrorlevel) {
    TempDir dir;
    const std::string files = WriteFixtures(dir);
    const std::string abcLine = Md5sumOf("abc.txt") + " *abc.txt\r\n";
    struct Case {
        const char* arguments;
        int exitCode;
        std::string out;  // exactly
        const char* err;  // a part of it
    } cases[] = {
        {"/md5 abc.txt", 0, abcLine, ""},
        // A file that cannot be read is reported, and the files after it are still read.
        {"/md5 missing.bin abc.txt", 1, abcLine, "missing.bin\". "},
        {"/md5", 2, "", "ファイルが指定されていません.\r\n\r\n使い方:\r\n"},
        {"/md4 abc.txt", 2, "", "不明なスイッチです: /md4.\r\n"},
        {"abc.txt", 2, "", "使い方:"},
        {"/stamp \"2024/02/30 10:00:00\" abc.txt", 2, "",
         "日時 \"2024/02/30 10:00:00\" が読めません"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunFromBatch(dir, files, c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(outcome.out, c.out) << c.arguments;
        EXPECT_TRUE(Contains(outcome.err, c.err)) << c.arguments << "\n" << outcome.err;
    }
    const Outcome help = RunFromBatch(dir, files, "/?");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("使い方:\r\n")) << help.out;
    EXPECT_EQ(help.err, "");
}

TEST(CommandLine, AFileThatCannotBeReadGetsTheWindowsMessage) {
    TempDir dir;
    const std::string files = WriteFixtures(dir);
    HeldOpen held(dir.Path("files\\abc.txt"));
    const Outcome outcome = RunFromBatch(dir, files, "/md5 abc.txt empty.bin");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, Md5sumOf("empty.bin") + " *empty.bin\r\n");
    EXPECT_EQ(outcome.err,
              "ファイル \"" + dir.Path("files\\abc.txt") + "\". 共有違反です。 は開けません.\r\n");
}

TEST(CommandLine, WildcardsExpandInCaseInsensitiveOrderWithTheFolderAsTyped) {
    TempDir dir;
    const std::string files = dir.Folder("files");
    dir.Folder("files\\sub");
    dir.Folder("files\\sub\\folder.bin");  // a folder: no digest to take
    for (const char* name : {"c.BIN", "a.bin", "B.bin", "sub\\y.txt", "sub\\x.txt"})
        dir.File(std::string("files\\") + name, "abc");
    const std::string hex = Md5sumOf("abc.txt");
    const Outcome outcome = RunFromBatch(dir, files, "/md5 *.bin sub/?.txt nothing*.bin");
    EXPECT_EQ(outcome.out, hex + " *a.bin\r\n" + hex + " *B.bin\r\n" + hex + " *c.BIN\r\n" + hex +
                               " *sub/x.txt\r\n" + hex + " *sub/y.txt\r\n");
    EXPECT_EQ(outcome.err, "\"nothing*.bin\" に一致するファイルがありません.\r\n");
    EXPECT_EQ(outcome.exitCode, 1);
}

TEST(CommandLine, ANameOutsideCodePage932IsWrittenWholeToAFile) {
    TempDir dir;
    const std::string files = dir.Folder("files");
    const std::string name = "한글-é-\xF0\x9F\x98\x80.txt";  // Hangul, é and an emoji: none in 932
    dir.File("files\\" + name, "abc");
    const std::string line = Md5sumOf("abc.txt") + " *" + name + "\r\n";
    EXPECT_EQ(RunFromBatch(dir, files, "/md5 " + name).out, line);
    EXPECT_EQ(RunFromBatch(dir, files, "/md5 *.txt").out, line);
}

TEST(CommandLine, ANameOutsideCodePage932IsWrittenWholeToAConsole) {
    TempDir dir;
    const std::string files = dir.Folder("files");
    const std::string name = "한글é.txt";
    dir.File("files\\" + name, "abc");

    // A console of this test's own, and a screen buffer in it that the programs inherit as
    // their standard output; what they write there is read back cell by cell.
    const HANDLE savedOut = ::GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE savedErr = ::GetStdHandle(STD_ERROR_HANDLE);
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole());
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    const HANDLE screen = ::CreateConsoleScreenBuffer(
        GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
        CONSOLE_TEXTMODE_BUFFER, nullptr);
    ASSERT_NE(screen, INVALID_HANDLE_VALUE);
    const int exitCode = RunToEnd(L"cmd.exe /c \"\"" + Utf8ToWide(ProgramFolder()) +
                                      L"varrow\" /md5 " + Utf8ToWide(name) + L"\"",
                                  files, screen);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(screen, &info);
    std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), COORD{0, 0},
                                  &read);
    ::CloseHandle(screen);
    ::FreeConsole();
    ::SetStdHandle(STD_OUTPUT_HANDLE, savedOut);
    ::SetStdHandle(STD_ERROR_HANDLE, savedErr);

    row.resize(read);
    while (!row.empty() && row.back() == L' ')
        row.pop_back();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(WideToUtf8(row), Md5sumOf("abc.txt") + " *" + name);
}

TEST(CommandLine, TheWindowProgramGivenArgumentsWritesToRedirectedHandlesToo) {
    TempDir dir;
    const std::string files = WriteFixtures(dir);
    const Outcome outcome = RunFromBatch(dir, files, "/md5 abc.txt missing.bin", "varrow.exe");
    EXPECT_EQ(outcome.out, Md5sumOf("abc.txt") + " *abc.txt\r\n");
    EXPECT_TRUE(Contains(outcome.err, "missing.bin")) << outcome.err;
    EXPECT_EQ(outcome.exitCode, 1);
}

TEST(CommandLine, StampRefusesAMomentOutOfRangeAndTouchesNoFile) {
    TempDir dir;
    const std::string files = dir.Folder("files");
    const std::string file = dir.File("files\\a.txt", "abc");
    const ULONGLONG before = UtcFileTime(2010, 5, 6, 7, 8, 10);
    SetTimesOf(file, before);
    for (const char* moment : {"1979/12/31 23:59:59", "2108/01/01 00:00:00"}) {
        const Outcome outcome =
            RunFromBatch(dir, files, std::string("/stamp \"") + moment + "\" a.txt");
        EXPECT_EQ(outcome.exitCode, 2) << moment;
        EXPECT_EQ(outcome.err,
                  "ファイルの日付に設定できるのは 1980/01/01 から 2107/12/31 までの日時です.\r\n");
        EXPECT_EQ(TimesOf(file), (FileTimes{before, before, before})) << moment;
    }
}

TEST(CommandLine, StampTakesEachFilesOwnTimeOrShiftsItAndRefusesATimeTheClockSkips) {
    TempDir dir;
    const std::string files = dir.Folder("files");
    const std::string named = dir.File("files\\IMG_20240102_123457.jpg", "abc");
    const std::string undated = dir.File("files\\notes.txt", "abc");
    const FileTimes old{UtcFileTime(2010, 5, 6, 7, 8, 10) + 1,
                        UtcFileTime(2010, 5, 6, 7, 8, 10) + 2,
                        UtcFileTime(2010, 5, 6, 7, 8, 10) + 3};
    SetTimesOf(named, old);
    SetTimesOf(undated, old);

    Outcome outcome = RunFromBatch(dir, files, "/stamp \"2024/03/31 02:30:00\" notes.txt");
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_TRUE(Contains(outcome.err, "2024/03/31 02:30:00 は時計が 02:00 から 03:00 へ進められて"))
        << outcome.err;
    EXPECT_EQ(TimesOf(undated).write, old.write);

    outcome = RunFromBatch(dir, files, "/stamp /name /times W *.jpg notes.txt");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(Contains(outcome.err, "notes.txt\". ファイル名に日付がありません")) << outcome.err;
    EXPECT_EQ(TimesOf(named).write, UtcFileTime(2024, 1, 2, 11, 34, 57));
    EXPECT_EQ(TimesOf(named).access, old.access);
    EXPECT_EQ(TimesOf(undated).write, old.write);

    outcome = RunFromBatch(dir, files, "/stamp /shift -0:52 /times A notes.txt");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(TimesOf(undated).access, old.access - 52ULL * 60 * 10'000'000);
    EXPECT_EQ(TimesOf(undated).write, old.write);
}

TEST(CommandLine, StampSetsAllThreeTimesAndGoesOnPastAFileThatFails) {
    TempDir dir;
    const std::string files = dir.Folder("files");
    const std::string a = dir.File("files\\a.txt", "abc");
    const std::string b = dir.File("files\\b.txt", "abc");
    const Outcome outcome =
        RunFromBatch(dir, files, "/stamp 2024/07/15 10:00:01 a.txt nope.txt b.txt");
    // Local time in July, daylight saving included, to the second typed.
    SYSTEMTIME local{2024, 7, 1, 15, 10, 0, 1, 0}, utc;
    ASSERT_TRUE(::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
    const ULONGLONG expected =
        UtcFileTime(utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute, utc.wSecond);
    EXPECT_EQ(TimesOf(a), (FileTimes{expected, expected, expected}));
    EXPECT_EQ(TimesOf(b), (FileTimes{expected, expected, expected}));
    EXPECT_TRUE(Contains(outcome.err, "nope.txt\". ")) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.exitCode, 1);
}

TEST(CommandLine, StampSetsOnlyTheTimesChosenAndWalksFoldersOnlyWhenAsked) {
    TempDir dir;
    const std::string files = dir.Folder("files");
    const std::string tree = dir.Folder("files\\tree");
    const std::string sub = dir.Folder("files\\tree\\sub");
    const std::string a = dir.File("files\\tree\\a.txt", "abc");
    const std::string b = dir.File("files\\tree\\sub\\b.txt", "abc");
    const ULONGLONG before = UtcFileTime(2010, 5, 6, 7, 8, 10) + 1234567;  // 100-ns units too
    for (const std::string& path : {tree, sub, a, b})
        SetTimesOf(path, before);
    SYSTEMTIME local{2024, 1, 1, 15, 10, 0, 0, 0}, utc;
    ASSERT_TRUE(::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
    const ULONGLONG stamped =
        UtcFileTime(utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute, utc.wSecond);
    // Compared: last-write times, and the access times of files, which nothing here reads.
    // Creation times are left out (Wine on a Unix file system reports the last-write time in
    // their place), and so are the access times of folders, which the walk lists.
    const auto written = [](const std::string& path) { return TimesOf(path).write; };
    const auto accessed = [](const std::string& path) { return TimesOf(path).access; };

    // Without /recurse the folder itself, and nothing in it.
    Outcome outcome = RunFromBatch(dir, files, "/stamp \"2024/01/15 10:00:00\" /times w tree");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(written(tree), stamped);
    EXPECT_EQ(written(a), before);

    outcome = RunFromBatch(dir, files, "/stamp 2024/01/15 10:00:00 tree /recurse /times W");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    for (const std::string& path : {tree, sub, a, b})
        EXPECT_EQ(written(path), stamped) << path;
    EXPECT_EQ(accessed(a), before);
    EXPECT_EQ(accessed(b), before);

    // All three times, the default, reach the access time too.
    outcome = RunFromBatch(dir, files, "/stamp 2024/01/15 10:00:00 /recurse tree");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(accessed(a), stamped);
    EXPECT_EQ(accessed(b), stamped);
}

TEST(CommandLine, TheConsoleTwinTypedAloneStartsTheWindowProgramAndReturns) {
    TempDir dir;
    const std::wstring twin = L"\"" + Utf8ToWide(ProgramFolder()) + L"varrow.com\"";
    EXPECT_EQ(RunToEnd(twin, dir.Path("")), 0);

    HWND window = nullptr;
    for (DWORD waited = 0; window == nullptr && waited < kDeadlineMs; waited += 100) {
        ::Sleep(100);
        window = ::FindWindowW(nullptr, L"Varrow");
    }
    ASSERT_NE(window, nullptr);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    EXPECT_NE(processId, ::GetCurrentProcessId());
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, processId);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(process, kDeadlineMs), WAIT_OBJECT_0);
    ::CloseHandle(process);
}

TEST(CommandLine, TheTwinIsAConsoleProgramAndTheWindowProgramIsNot) {
    // The subsystem field of the optional header, at the same offset in PE32 and PE32+.
    const auto subsystem = [](const char* name) {
        const std::string image = ContentOf(BesideTheTests(name));
        if (image.size() < 0x40)
            return -1;
        const std::uint32_t pe = *reinterpret_cast<const std::uint32_t*>(image.data() + 0x3C);
        const std::size_t at = pe + 4 + 20 + 68;
        return at + 2 > image.size()
                   ? -1
                   : static_cast<int>(*reinterpret_cast<const std::uint16_t*>(image.data() + at));
    };
    EXPECT_EQ(subsystem("varrow.com"), IMAGE_SUBSYSTEM_WINDOWS_CUI);
    EXPECT_EQ(subsystem("varrow.exe"), IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

namespace {

BOOL CALLBACK FindEdit(HWND child, LPARAM found) {
    wchar_t name[16] = {};
    ::GetClassNameW(child, name, 16);
    if (::lstrcmpiW(name, L"Edit") != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// The text box of a window of another process, read through the system: the one Edit control
// among the window's descendants.
std::string ListTextOf(HWND window) {
    HWND list = nullptr;
    ::EnumChildWindows(window, FindEdit, reinterpret_cast<LPARAM>(&list));
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(list, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return "(no answer)";
    std::wstring wide(length + 1, L'\0');
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(list, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(wide.data()),
                          SMTO_ABORTIFHUNG, 5000, &copied);
    wide.resize(copied);
    return WideToUtf8(wide);
}

// Closes a window of another process and waits for the process to end.
void CloseAndWait(HWND window) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, processId);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(process, kDeadlineMs), WAIT_OBJECT_0);
    ::CloseHandle(process);
}

std::string HexOf(const std::string& bytes, TDigestAlgorithm algorithm) {
    MemoryStream stream(bytes);
    return HexDigestOfStream(stream, algorithm);
}

// A moment in Berlin's winter, as /stamp takes it and as the file keeps it in UTC.
constexpr char kMoment[] = "\"2024/02/29 12:00:00\"";
const ULONGLONG kStampedUtc = UtcFileTime(2024, 2, 29, 11, 0, 0);
const ULONGLONG kOldWrite = UtcFileTime(2001, 2, 3, 4, 5, 6);

// The real objects whose last-write time the stamp set.
std::vector<std::string> StampedOf(const OddNames& odd) {
    std::vector<std::string> stamped;
    for (const std::string& real : odd.reals) {
        if (TimesOf(odd.Path(real)).write == kStampedUtc)
            stamped.push_back(real);
    }
    return stamped;
}

void MakeAllOld(const OddNames& odd) {
    for (const std::string& real : odd.reals)
        SetTimesOf(odd.Path(real), kOldWrite);
}

}  // namespace

TEST(CommandLine, TheWindowProgramStartedWithNamesListsThemAsADropOnTheDigestList) {
    TempDir dir;
    const std::string files = WriteFixtures(dir);
    // "report." is its own file beside "report": the name given is the file listed.
    dir.File("files\\report", "");
    dir.File("files\\report.", "abc");
    dir.Folder("files\\sub");
    dir.File("files\\sub\\x.txt", "abc");
    ASSERT_EQ(::FindWindowW(nullptr, L"Varrow"), nullptr) << "a window from before is still open";
    // As Explorer starts it for files sent to it, here through cmd's start, which does not wait.
    const std::string batch = dir.File(
        "start.cmd", "@start \"\" \"" + ProgramFolder() +
                         "varrow.exe\" abc.txt report. sub\\x.txt ..\\files\\empty.bin\r\n");
    EXPECT_EQ(RunToEnd(L"cmd.exe /c \"" + Utf8ToWide(batch) + L"\"", files), 0);

    // Three of them hold "abc": the list notes the repeats under the first's line.
    const std::string expected = dir.Path("files\\abc.txt") + "\r\n" + Md5sumOf("abc.txt") +
                                 "\r\n" + dir.Path("files\\report.") + "\r\n" +
                                 Md5sumOf("abc.txt") + "\r\n1 行目と同じ内容\r\n" +
                                 dir.Path("files\\sub\\x.txt") + "\r\n" + Md5sumOf("abc.txt") +
                                 "\r\n1 行目と同じ内容\r\n" + dir.Path("files\\empty.bin") +
                                 "\r\n" + Md5sumOf("empty.bin");
    HWND window = nullptr;
    std::string listed;
    for (DWORD waited = 0; listed != expected && waited < kDeadlineMs; waited += 100) {
        ::Sleep(100);
        if (window == nullptr)
            window = ::FindWindowW(nullptr, L"Varrow");
        if (window != nullptr)
            listed = ListTextOf(window);
    }
    ASSERT_NE(window, nullptr) << "no window";
    EXPECT_EQ(listed, expected);
    CloseAndWait(window);
}

TEST(CommandLine, DigestsWithRecurseListAFoldersFilesInNameOrderAndWithoutItFailIt) {
    TempDir dir;
    const std::string top = dir.Folder("top");
    dir.Folder("top\\tree");
    dir.Folder("top\\tree\\Sub");
    dir.Folder("top\\tree\\sub2");
    for (const char* name : {"tree\\b.txt", "tree\\A.txt", "tree\\Sub\\c.txt", "tree\\sub2\\d.txt"})
        dir.File(std::string("top\\") + name, "abc");
    const std::string abc = Md5sumOf("abc.txt");

    const Outcome recursed = RunFromBatch(dir, top, "/md5 /recurse tree");
    EXPECT_EQ(recursed.exitCode, 0) << recursed.err;
    EXPECT_EQ(recursed.out, abc + " *tree\\A.txt\r\n" + abc + " *tree\\b.txt\r\n" + abc +
                                " *tree\\Sub\\c.txt\r\n" + abc + " *tree\\sub2\\d.txt\r\n");
    EXPECT_EQ(recursed.err, "");

    const Outcome flat = RunFromBatch(dir, top, "/md5 tree");
    EXPECT_EQ(flat.exitCode, 1);
    EXPECT_EQ(flat.out, "");
    EXPECT_TRUE(Contains(flat.err, "tree\". ")) << flat.err;
}

TEST(CommandLine, OddNamesAndWildcardMatchesDigestTheirOwnFilesWithBothAlgorithms) {
    TempDir dir;
    const OddNames odd(dir, "odd");
    std::vector<std::string> names;
    std::string arguments;
    for (const OddName& row : odd.files) {
        names.push_back(row.name);
        arguments += " \"" + row.name + "\"";
    }
    // The same file by the current folder's "." and by a folder part that goes up and back.
    // (Forward slashes: a line with a backslash in its name is escaped, as md5sum escapes it.)
    for (const char* again : {"./big.bin", "../odd/x.", "../odd/nul.txt"}) {
        names.push_back(again);
        arguments += std::string(" \"") + again + "\"";
    }
    const auto reaches = [&](std::string name) {
        name = name.substr(name.find_last_of('/') + 1);
        for (const OddName& row : odd.files) {
            if (row.name == name)
                return row.reaches;
        }
        return name;
    };
    for (const auto& [word, algorithm] : {std::pair{"/md5", TDigestAlgorithm::Md5},
                                          std::pair{"/sha256", TDigestAlgorithm::Sha256}}) {
        SCOPED_TRACE(word);
        std::string expected;
        for (const std::string& name : names)
            expected += HexOf(odd.ContentOf(reaches(name)), algorithm) + " *" + name + "\r\n";
        const Outcome typed = RunFromBatch(dir, odd.folder, word + arguments);
        EXPECT_EQ(typed.out, expected);
        EXPECT_EQ(typed.err, "");
        EXPECT_EQ(typed.exitCode, 0);

        // Each match exactly as the folder lists it, in the listing's order.
        expected.clear();
        for (const char* name : {"x", "x.", "y", "y ", "nul.txt", "con.txt"})
            expected += HexOf(odd.ContentOf(name), algorithm) + " *" + name + "\r\n";
        const Outcome matched =
            RunFromBatch(dir, odd.folder, word + std::string(" x* y* nul* con*"));
        EXPECT_EQ(matched.out, expected);
        EXPECT_EQ(matched.err, "");
        EXPECT_EQ(matched.exitCode, 0);
    }

    // /check reads a checksum file that names them all, from the current folder, and prints each
    // name as its line gives it, as md5sum -c does.
    std::string sums, checked;
    for (const OddName& row : odd.files) {
        sums += HexOf(odd.ContentOf(row.reaches), TDigestAlgorithm::Md5) + " *" + row.name + "\n";
        checked += row.name + ": OK\r\n";
    }
    dir.File("odd\\sums.md5", sums);
    const Outcome check = RunFromBatch(dir, odd.folder, "/check sums.md5");
    EXPECT_EQ(check.out, checked);
    EXPECT_EQ(check.err, "");
    EXPECT_EQ(check.exitCode, 0);
}

TEST(CommandLine, StampReachesTheNamedFilesTheMatchesAndNeverWhatALinkPointsTo) {
    TempDir dir;
    const OddNames odd(dir, "odd");
    std::cout << "file link: " << (odd.fileLinkKind ? odd.fileLinkKind : "none")
              << "; folder link: " << (odd.folderLinkKind ? odd.folderLinkKind : "none") << "\n";
    struct Case {
        std::string arguments;
        std::vector<std::string> stamped;
    };
    std::vector<Case> cases = {
        {"x. \"y \" nul.txt con.txt", {"x.", "y ", "nul.txt", "con.txt"}},
        {"x* nul*", {"x.", "x", "nul.txt"}},
        {"/recurse x. \"y \" nul.txt con.txt", {"x.", "y ", "nul.txt", "con.txt"}},
        {"BIG.BIN", {"big.bin"}},
        {"hard.bin /recurse", {"big.bin"}},
    };
    if (!odd.fileLink.empty()) {
        cases.push_back({odd.fileLink, {"big.bin"}});  // opened by its name, as a drop's file
        // With /recurse the link itself, never its target, where the system shows a link.
        const bool shown = IsLinkNow(odd.Path(odd.fileLink));
        cases.push_back({odd.fileLink + " /recurse",
                         shown ? std::vector<std::string>{} : std::vector<std::string>{"big.bin"}});
    }
    if (!odd.folderLink.empty()) {
        cases.push_back({odd.folderLink, {"outside"}});
        cases.push_back({"/recurse " + odd.folderLink, {}});  // never entered
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        MakeAllOld(odd);
        const Outcome outcome =
            RunFromBatch(dir, odd.folder, "/stamp " + std::string(kMoment) + " " + c.arguments);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(StampedOf(odd), c.stamped);
    }
}

TEST(CommandLine, TheCommandsOwnOutputFileIsPassedOverAndALogBeingWrittenIsRead) {
    TempDir dir;
    const std::string files = WriteFixtures(dir);
    // cmd opens sums.md5 for the output before the command runs; the wildcard matches it, and so
    // does the walk of the folder with /recurse.
    for (const char* names : {"*", "/recurse .", ". /recurse"}) {
        SCOPED_TRACE(names);
        const std::string batch = dir.File(
            "sums.cmd", "@cd /d \"" + files + "\"\r\n@\"" + ProgramFolder() + "varrow\" /md5 " +
                            names + " > sums.md5 2> errors.txt\r\n@>\"" + dir.Path("rc.txt") +
                            "\" echo %ERRORLEVEL%\r\n");
        RunToEnd(L"cmd.exe /c \"\"" + Utf8ToWide(batch) + L"\"\"", files);
        EXPECT_EQ(ContentOf(dir.Path("rc.txt")), "0\r\n");
        // Not even the errors file, which matched too.
        const std::string sums = ContentOf(dir.Path("files\\sums.md5"));
        if (std::string(names) == "*") {
            EXPECT_EQ(sums, WithCrlf(k_md5sum_output));
        }
        EXPECT_EQ(std::count(sums.begin(), sums.end(), '\n'),
                  static_cast<long>(std::size(kCommandFixtures)));
        EXPECT_FALSE(Contains(sums, "sums.md5") || Contains(sums, "errors.txt")) << sums;
        EXPECT_EQ(ContentOf(dir.Path("files\\errors.txt")), "");
        // So the list checks whole right away.
        const Outcome checked = RunFromBatch(dir, files, "/check sums.md5");
        EXPECT_EQ(checked.err, "");
        EXPECT_EQ(checked.exitCode, 0);
    }

    // Another program writes a log and lets others read it: /md5 digests it, and /check reads
    // it as /md5 did.
    const std::string log = dir.File("files\\log.txt", "abc");
    const HANDLE writer = ::CreateFileW(SystemPath(log).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const Outcome outcome = RunFromBatch(dir, files, "/md5 log.txt");
    dir.File("files\\log.md5", outcome.out);
    const Outcome checked = RunFromBatch(dir, files, "/check log.md5");
    ::CloseHandle(writer);
    EXPECT_EQ(outcome.out, Md5sumOf("abc.txt") + " *log.txt\r\n");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(checked.out, "log.txt: OK\r\n");
    EXPECT_EQ(checked.err, "");
    EXPECT_EQ(checked.exitCode, 0);
}

// md5sum names what it cannot read; a named link that /recurse does not enter is said the same
// way, while a folder with nothing in it stands for nothing, as md5sum prints nothing for no
// files.
TEST(CommandLine, ANamedLinkThatIsNotEnteredIsSaidAndAnEmptyFolderIsNothing) {
    TempDir dir;
    const OddNames odd(dir, "odd");
    dir.Folder("odd\\empty");
    if (odd.folderLink.empty())
        GTEST_SKIP() << "no link to a folder can be made here";
    const std::string big = HexOf(odd.ContentOf("big.bin"), TDigestAlgorithm::Md5) + " *big.bin";
    const struct {
        std::string arguments;
        std::string out, err;
        int exitCode;
    } cases[] = {
        {"/md5 /recurse " + odd.folderLink, "", odd.folderLink + ": リンクなので中に入りません\r\n",
         1},
        {"/md5 " + odd.folderLink + " /recurse big.bin", big + "\r\n",
         odd.folderLink + ": リンクなので中に入りません\r\n", 1},
        {"/md5 /recurse empty", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = RunFromBatch(dir, odd.folder, c.arguments);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
    }
}

// As touch goes on past what it cannot change: inside a folder too, everything else is stamped,
// and each failure is a line of its own.
TEST(CommandLine, StampGoesOnPastEveryFailureInsideAFolderAndSaysEach) {
    TempDir dir;
    const std::string files = dir.Folder("files");
    const std::string tree = dir.Folder("files\\tree");
    const std::string sub = dir.Folder("files\\tree\\sub");
    const std::string closed = dir.Folder("files\\tree\\closed");
    const std::string a = dir.File("files\\tree\\a.txt", "abc");
    const std::string held = dir.File("files\\tree\\b.txt", "abc");
    const std::string c = dir.File("files\\tree\\sub\\c.txt", "abc");
    const std::string d = dir.File("files\\tree\\z.txt", "abc");
    const ULONGLONG before = UtcFileTime(2010, 5, 6, 7, 8, 10);
    for (const std::string& path : {tree, sub, closed, a, held, c, d})
        SetTimesOf(path, before);
    SYSTEMTIME local{2024, 1, 1, 15, 10, 0, 0, 0}, utc;
    ASSERT_TRUE(::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
    const ULONGLONG stamped =
        UtcFileTime(utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute, utc.wSecond);

    const bool unlistable = SetFolderListable(closed, false);
    Outcome outcome;
    {
        HeldOpen open(held);
        outcome = RunFromBatch(dir, files, "/stamp 2024-01-15T10:00:00 /times W /recurse tree");
    }
    if (unlistable)
        SetFolderListable(closed, true);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(Contains(outcome.err, held + "\". " + SystemErrorText(ERROR_SHARING_VIOLATION)))
        << outcome.err;
    // A folder that cannot be listed is said too (its own times may fail to be set with it).
    if (unlistable) {
        EXPECT_TRUE(Contains(outcome.err, closed + "\". ")) << outcome.err;
        EXPECT_TRUE(Contains(outcome.err, "の中を読み込めません")) << outcome.err;
    } else {
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    }
    for (const std::string& path : {tree, sub, a, c, d})
        EXPECT_EQ(TimesOf(path).write, stamped) << path;
    EXPECT_EQ(TimesOf(held).write, before);
}
