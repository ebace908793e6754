// What scripts rely on, through real cmd runs of varrow.com: every digest line reads back as the
// file it came from, whatever its name, and /check answers as md5sum -c does, its options and
// exit codes included.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cmdline_fixtures.h"
#include "files/system_error.h"
#include "tests/cmdline/varrow_com_runs.h"
#include "tests/support/hostile_names.h"
#include "tests/support/temp_dir.h"

namespace {

std::multiset<std::string> LinesOf(const std::string& text) {
    std::multiset<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.insert(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

}  // namespace

// Names whose usual line would read as a comment, as another name or as another form. Each
// command's lines, saved by a redirection, verify; once the files change, every one fails.
TEST(ScriptChecks, EveryDigestLineOfAHostileNameReadsBackAsItsFile) {
    TempDir dir;
    const std::string files = dir.Folder("files");
    dir.Folder("sums");
    const std::vector<std::string>& names = kHostileNames;
    for (const char* word : {"/md5", "/sha1", "/sha256", "/sha512", "/crc32"}) {
        SCOPED_TRACE(word);
        for (const std::string& name : names)
            dir.File("files\\" + name, "content of " + name);
        const Outcome written = RunFromBatch(dir, files, std::string(word) + " *");
        EXPECT_EQ(written.err, "");
        EXPECT_EQ(written.exitCode, 0);
        const std::string sums = std::string(word) == "/crc32" ? "disc.sfv" : "SUMS";
        dir.File("sums\\" + sums, written.out);

        std::multiset<std::string> ok, failed;
        for (const std::string& name : names) {
            ok.insert(name + ": OK");
            failed.insert(name + ": FAILED");
        }
        const Outcome good = RunFromBatch(dir, files, "/check ..\\sums\\" + sums);
        EXPECT_EQ(LinesOf(good.out), ok) << written.out;
        EXPECT_EQ(good.err, "");
        EXPECT_EQ(good.exitCode, 0);

        for (const std::string& name : names)
            dir.File("files\\" + name, "changed " + name);
        const Outcome bad = RunFromBatch(dir, files, "/check ..\\sums\\" + sums);
        EXPECT_EQ(LinesOf(bad.out), failed) << written.out;
        EXPECT_EQ(bad.exitCode, 1);
    }
}

// "C:name" means a name in drive C's current folder; no checksum line can carry it, so the line
// names the file in full, and /check finds it.
TEST(ScriptChecks, ADriveRelativeNameIsWrittenInFull) {
    TempDir dir;
    const std::string files = WriteFixtures(dir);
    const std::string drive = files.substr(0, 2);
    const Outcome written = RunFromBatch(dir, files, "/md5 " + drive + "abc.txt");
    EXPECT_EQ(written.out, Md5sumOf("abc.txt") + " *" + dir.Path("files\\abc.txt") + "\r\n");
    EXPECT_EQ(written.exitCode, 0);
    dir.File("files\\sums.md5", written.out);
    const Outcome checked = RunFromBatch(dir, files, "/check sums.md5");
    EXPECT_EQ(checked.out, dir.Path("files\\abc.txt") + ": OK\r\n");
    EXPECT_EQ(checked.exitCode, 0);
}

TEST(ScriptChecks, CheckTakesMd5sumsOptionsWithTheirMeaningsAndExitCodes) {
    TempDir dir;
    const std::string files = WriteFixtures(dir);
    const std::string abc = Md5sumOf("abc.txt") + " *abc.txt\n";
    const std::string oneBlank = Md5sumOf("empty.bin") + " empty.bin\n";  // BSD md5 -r's line
    const std::string wrong = "00000000000000000000000000000000  odd.bin\n";
    const std::string gone = Md5sumOf("abc.txt") + " *gone.bin\n";
    const std::string nonsense = "no checksum line\n";
    dir.File("files\\mixed.md5", abc + oneBlank + wrong + gone + nonsense);
    dir.File("files\\fine.md5", abc + oneBlank + nonsense);
    dir.File("files\\missing.md5", abc + gone);
    dir.File("files\\allgone.md5", gone);
    const std::string whyGone = "gone.bin: " + SystemErrorText(ERROR_FILE_NOT_FOUND) + "\r\n";
    const std::string whyLine = "mixed.md5: 5 行目: チェックサムの行の形ではありません\r\n";
    const std::string mixedSummary =
        "検証結果: 一致 2 / 不一致 1 / 開けません 1 / 読めない行 1\r\n";
    struct Case {
        std::string arguments;
        std::string out, err;
        int exitCode;
    } cases[] = {
        {"mixed.md5",
         "abc.txt: OK\r\nempty.bin: OK\r\nodd.bin: FAILED\r\ngone.bin: FAILED open or read\r\n",
         whyGone + whyLine + mixedSummary, 1},
        {"/quiet mixed.md5", "odd.bin: FAILED\r\ngone.bin: FAILED open or read\r\n",
         whyGone + whyLine + mixedSummary, 1},
        // md5sum -c --status still says why a file could not be read.
        {"--status mixed.md5", "", whyGone, 1},
        {"mixed.md5 /status /warn", "", whyGone + whyLine, 1},
        {"fine.md5", "abc.txt: OK\r\nempty.bin: OK\r\n",
         "fine.md5: 3 行目: チェックサムの行の形ではありません\r\n"
         "検証結果: 一致 2 / 不一致 0 / 開けません 0 / 読めない行 1\r\n",
         0},
        {"--status fine.md5", "", "", 0},
        {"/strict --status fine.md5", "", "", 1},
        {"--strict fine.md5 --quiet", "",
         "fine.md5: 3 行目: チェックサムの行の形ではありません\r\n"
         "検証結果: 一致 2 / 不一致 0 / 開けません 0 / 読めない行 1\r\n",
         1},
        {"missing.md5", "abc.txt: OK\r\ngone.bin: FAILED open or read\r\n",
         whyGone + "検証結果: 一致 1 / 不一致 0 / 開けません 1 / 読めない行 0\r\n", 1},
        {"/ignore-missing missing.md5", "abc.txt: OK\r\n", "", 0},
        {"--ignore-missing allgone.md5", "", "allgone.md5: 検証したファイルがありません\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = RunFromBatch(dir, files, "/check " + c.arguments);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
    }
}
