// The table of odd names against every way into the window: one drop of them all on the digest
// list, the verification of a checksum file that lists them, and a stamp drop of each, with and
// without the folders' contents, undone again.
#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <iostream>

#include "app/Varrow.h"
#include "framework/settings.h"
#include "files/text_encoding.h"
#include "tests/support/answer_file_dialog.h"
#include "tests/support/gui.h"
#include "tests/support/links.h"
#include "tests/support/main_window_test.h"
#include "tests/support/moments.h"
#include "tests/support/odd_names.h"
#include "tests/support/reference_md5.h"
#include "tests/support/stamp_test.h"

namespace {

// 2024-02-29 12:00 in Berlin's winter.
const ULONGLONG kStamped = UtcFileTime(2024, 2, 29, 11, 0, 0);

class OddNamesTest : public MainWindowTest {
  protected:
    void SetUp() override {
        WriteSettingString(L"DigestAlgorithm", "MD5");
        WriteSettingString(L"StampTimes", "CWA");
        WriteSettingDword(L"StampFolderContents", 0);
        MainWindowTest::SetUp();
        ::SetForegroundWindow(form->WindowHandle());
        RunLoopUntilIdle();
        form->DateTimePicker1->Model().Replace(At(2024, 2, 29));
        form->DateTimePicker2->Model().Replace(At(2000, 1, 1, 12));
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        WriteSettingDword(L"StampFolderContents", 0);
        ::SetEnvironmentVariableW(L"VARROW_DIGEST_THREADS", nullptr);
    }
    void Drop(TPanel* panel, const std::vector<std::string>& names) {
        std::vector<std::wstring> wide;
        for (const std::string& name : names)
            wide.push_back(Utf8ToWide(odd.Path(name)));
        SendWideDrop(panel->WindowHandle(), wide);
    }
    // The last-write time of every real file and folder.
    std::vector<ULONGLONG> WriteTimes() const {
        std::vector<ULONGLONG> times;
        for (const std::string& real : odd.reals)
            times.push_back(TimesOf(odd.Path(real)).write);
        return times;
    }
    std::vector<ULONGLONG> OldExcept(const std::vector<std::string>& stamped) const {
        std::vector<ULONGLONG> times;
        for (const std::string& real : odd.reals) {
            const bool isStamped = std::find(stamped.begin(), stamped.end(), real) != stamped.end();
            times.push_back(isStamped ? kStamped : StampTest::kOld.write);
        }
        return times;
    }

    RecordedBoxes boxes;
    TempDir dir;
    OddNames odd{dir, "odd"};
};

}  // namespace

TEST_F(OddNamesTest, OneDigestDropListsEachNamesOwnFileAndTheVerificationMatchesThemAll) {
    std::cout << "file link: " << (odd.fileLinkKind ? odd.fileLinkKind : "none")
              << "; folder link: " << (odd.folderLinkKind ? odd.folderLinkKind : "none") << "\n";
    // More workers than the cores, so that the names of one file meet in hand.
    ::SetEnvironmentVariableW(L"VARROW_DIGEST_THREADS", L"4");
    std::vector<std::string> names;
    std::string listed, verified, sums;
    // Names of one file (another case, a link, the same name twice) list its content again,
    // which the list notes under each with the line of the first name.
    std::map<std::string, std::size_t> firstLine;
    std::size_t lineCount = 0;
    for (const OddName& row : odd.files)
        names.push_back(row.name);
    names.push_back("big.bin");  // the same name twice
    for (const std::string& name : names) {
        const std::string reaches =
            std::find_if(odd.files.begin(), odd.files.end(), [&](const OddName& row) {
                return row.name == name;
            })->reaches;
        const std::string hex = ReferenceMd5Hex(odd.ContentOf(reaches));
        listed += (listed.empty() ? "" : "\r\n") + odd.Path(name) + "\r\n" + hex;
        const auto [first, isFirst] = firstLine.try_emplace(hex, lineCount + 1);
        lineCount += 2;
        if (!isFirst) {
            listed += "\r\n" + std::to_string(first->second) + " 行目と同じ内容";
            ++lineCount;
        }
        verified += "\r\n" + odd.Path(name) + "\r\n" + hex + "  一致";
        sums += hex + " *" + name + "\n";
    }
    Drop(form->Panel2, names);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
    EXPECT_EQ(MemoText(), listed);

    // The checksum file names them relative to its folder, as md5sum writes them.
    const std::string sumsFile = dir.File("odd\\sums.md5", sums);
    {
        AnswerFileDialog answer(sumsFile);
        SendKeys('O', {VK_CONTROL});
        RunLoopUntilIdle();
    }
    EXPECT_EQ(MemoText(), listed + "\r\nチェックサムファイルの検証: " + sumsFile + verified +
                              "\r\n検証結果: 一致 " + std::to_string(names.size()) +
                              " / 不一致 0 / 開けません 0 / 読めない行 0");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(OddNamesTest, EachStampDropReachesItsOwnFileOrTheLinkItselfAndTheUndoPutsItBack) {
    struct Row {
        std::string name;
        std::vector<std::string> stamped, stampedWithContents;  // of the real objects
    };
    std::vector<Row> rows;
    for (const OddName& row : odd.files) {
        // A symbolic link named with the folders' contents is a link: stamped itself (where
        // the system opens a link itself) or passed over, never its target. Where the system
        // shows no link at all (Wine 8 shows a Unix link to a file as the file), it is the file.
        const bool link = row.name == odd.fileLink && IsLinkNow(odd.Path(row.name));
        rows.push_back({row.name,
                        {row.reaches},
                        link ? std::vector<std::string>{} : std::vector<std::string>{row.reaches}});
    }
    if (!odd.folderLink.empty())
        rows.push_back({odd.folderLink, {"outside"}, {}});  // never entered
    for (bool contents : {false, true}) {
        if (contents) {
            OpenMenuAndPress([&] { SendRightClick(form->Panel1->WindowHandle()); }, {'R'});
            ASSERT_EQ(ReadSettingDword(L"StampFolderContents"), 1u);
        }
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name + (contents ? ", with the folders' contents" : ""));
            for (const std::string& real : odd.reals)
                SetTimesOf(odd.Path(real), StampTest::kOld);
            Drop(form->Panel1, {row.name});
            EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().back().text;
            EXPECT_EQ(WriteTimes(), OldExcept(contents ? row.stampedWithContents : row.stamped));

            SendKeys('Z', {VK_CONTROL});
            RunLoopUntilIdle();
            EXPECT_EQ(WriteTimes(), OldExcept({}));
            for (const std::string& real : odd.reals) {
                if (real == "outside")
                    continue;  // listing a folder may set its access time
                EXPECT_EQ(StampTest::Comparable(TimesOf(odd.Path(real))),
                          StampTest::Comparable(StampTest::kOld))
                    << real;
            }
        }
    }
}
