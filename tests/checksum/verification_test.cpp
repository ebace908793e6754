/*
 * Tests how VerifyChecklist walks a checklist: it hands each item to a digester, reports items and
 * unreadable lines through two callbacks in line order, and returns a tally that formats the
 * summary line and decides AllGood. FakeFiles stands in for the disk. It answers from a fixed map
 * and records every request, so the tests can see which files were asked for and in what order.
 * Other tests cover stopping through a progress object and how CheckNameLine escapes names.
 */
#include "checksum/verification.h"

#include <gtest/gtest.h>

#include <map>

#include "base/exceptions.h"

namespace {

const std::string kMd5 = "d41d8cd98f00b204e9800998ecf8427e";
const std::string kOtherMd5 = "0cc175b9c0f1b6a831c399e269772661";
const std::string kSha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

TChecklist Checklist() {
    TChecklist checklist;
    checklist.items = {
        {R"(C:\d\same)", TDigestAlgorithm::Md5, kMd5, 2, "same"},
        {R"(C:\d\changed)", TDigestAlgorithm::Md5, kMd5, 3, "./changed"},
        {R"(C:\d\gone)", TDigestAlgorithm::Md5, kMd5, 4, "gone"},
        {R"(\\far\s\x)", TDigestAlgorithm::Md5, kMd5, 6, "//far/s/x", "遠い"},
        {R"(C:\d\sha)", TDigestAlgorithm::Sha256, kSha256, 7, R"(C:\d\sha)"},
    };
    checklist.unreadable = {{1, "形"}, {5, "長い"}, {9, "名前"}};
    checklist.unreadableLines = checklist.unreadable.size();
    return checklist;
}

// What each file "gives", and in which order and with which algorithm it was asked for.
struct FakeFiles {
    std::map<std::string, TFileDigest> digests = {
        {R"(C:\d\same)", {true, kMd5, {}}},
        {R"(C:\d\changed)", {true, kOtherMd5, {}}},
        {R"(C:\d\gone)", {false, {}, "指定されたファイルが見つかりません"}},
        {R"(C:\d\sha)", {true, kSha256, {}}},
    };
    std::vector<std::string> asked;

    ListedFileDigester Digester() {
        return [this](const std::string& name, TDigestAlgorithm algorithm) {
            // Any algorithm other than Md5 is labelled sha256; the checklist holds only those two.
            asked.push_back(name + (algorithm == TDigestAlgorithm::Md5 ? " md5" : " sha256"));
            return digests.at(name);
        };
    }
};

}  // namespace

TEST(Verification, EveryLineIsReportedInTheFilesOrderAndTheSummaryCountsAll) {
    FakeFiles files;
    std::vector<std::string> lines, scriptLines;
    const TCheckTally tally = VerifyChecklist(
        Checklist(), files.Digester(),
        [&](const TChecklistItem& item, const TCheckResult& result) {
            lines.push_back(CheckNameLine(item));
            lines.push_back(CheckResultLine(item, result));
            if (result.outcome == TCheckOutcome::Unopenable)
                scriptLines.push_back("err " + ScriptUnopenedLine(item, result));
            scriptLines.push_back(ScriptCheckLine(item, result));
        },
        [&](const TUnreadableLine& line) {
            lines.push_back(UnreadableLineHeading(line));
            lines.push_back(UnreadableLineResult(line));
            scriptLines.push_back("err " + ScriptUnreadableLine("sums.md5", line));
        });
    // The file refused is never asked for.
    EXPECT_EQ(files.asked, (std::vector<std::string>{R"(C:\d\same md5)", R"(C:\d\changed md5)",
                                                     R"(C:\d\gone md5)", R"(C:\d\sha sha256)"}));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "1 行目", "読めない行: 形", R"(C:\d\same)", kMd5 + "  一致",
                         R"(C:\d\changed)", kOtherMd5 + "  不一致 (期待値 " + kMd5 + ")",
                         R"(C:\d\gone)", "開けません: 指定されたファイルが見つかりません", "5 行目",
                         "読めない行: 長い", R"(\\far\s\x)", "開けません: 遠い", R"(C:\d\sha)",
                         kSha256 + "  一致", "9 行目", "読めない行: 名前"}));
    // Names as the lines give them.
    EXPECT_EQ(scriptLines,
              (std::vector<std::string>{"err sums.md5: 1 行目: 形", "same: OK", "./changed: FAILED",
                                        "err gone: 指定されたファイルが見つかりません",
                                        "gone: FAILED open or read", "err sums.md5: 5 行目: 長い",
                                        "err //far/s/x: 遠い", "//far/s/x: FAILED open or read",
                                        R"(C:\d\sha: OK)", "err sums.md5: 9 行目: 名前"}));
    // The counts come from the run: same and sha match, changed mismatches, gone and the refused
    // name are unopenable, and all three unreadable lines count.
    EXPECT_EQ(CheckSummaryLine(tally), "検証結果: 一致 2 / 不一致 1 / 開けません 2 / 読めない行 3");
    EXPECT_FALSE(tally.AllGood());
}

TEST(Verification, OnlyAllMatchedAndAllReadIsAllGood) {
    TCheckTally tally;
    tally.Add({TCheckOutcome::Match, kMd5, {}});
    EXPECT_TRUE(tally.AllGood());
    // Each of these tallies holds one count beside the first, and any such count is enough to make
    // AllGood false.
    for (TCheckTally bad :
         {TCheckTally{1, 1, 0, 0}, TCheckTally{1, 0, 1, 0}, TCheckTally{1, 0, 0, 1}})
        EXPECT_FALSE(bad.AllGood());
}

TEST(Verification, StoppingEndsTheRunAfterTheFilesAlreadyReported) {
    struct StopAtSecond : TProgress {
        int turns = 0;
        void Advance(std::int64_t) override {
            // The second Advance call throws; by then two items have been asked for and reported,
            // and the run reports nothing further.
            if (++turns == 2)
                throw EAbort();
        }
    } progress;
    FakeFiles files;
    int reported = 0;
    EXPECT_THROW(VerifyChecklist(
                     Checklist(), files.Digester(),
                     [&](const TChecklistItem&, const TCheckResult&) { ++reported; },
                     [](const TUnreadableLine&) {}, progress),
                 EAbort);
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(files.asked.size(), 2u);
}

// A name with a line break or control character is shown with a leading backslash, each backslash
// doubled and the character written as an escape, e.g. a newline as backslash-n and byte 0x01 as
// backslash-x01; names with parentheses or non-ASCII UTF-8 pass unchanged.
TEST(Verification, ANameThatWouldBreakItsLineIsShownEscaped) {
    const struct {
        std::string fullName;
        std::string line;
    } cases[] = {
        {R"(C:\d\plain (1).txt)", R"(C:\d\plain (1).txt)"},
        {"C:\\d\\\xE8\xA1\xA8", "C:\\d\\\xE8\xA1\xA8"},
        {"C:\\d\\a\nb", "\\C:\\\\d\\\\a\\nb"},
        {"C:\\d\\a\r\x01", "\\C:\\\\d\\\\a\\r\\x01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckNameLine({c.fullName, TDigestAlgorithm::Md5, kMd5, 1}), c.line);
}
