// What scripts rely on, through real cmd runs of varrow.com: every digest line reads back as the
// file it came from, whatever its name.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cmdline_fixtures.h"
#include "files/system_error.h"
#include "tests/cmdline/varrow_com_runs.h"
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
    const std::vector<std::string> names = {
        ";semi.bin",
        "#hash.bin",
        " lead.bin",
        "trail ",
        "plain.bin",
        "x 0123ABCD",
        "0123abcd x.bin",
        "\xEF\xBB\xBF"
        "bom.bin",
        "a  b.bin",
        "MD5 (x) = 1.bin",
        "名前 (1).bin",
    };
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

