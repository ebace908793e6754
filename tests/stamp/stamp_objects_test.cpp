// Stamping through StampObjects: which times, folders, a folder's contents, links inside.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>

#include "files/text_encoding.h"
#include "stamp/file_stamper.h"
#include "stamp/stamp_plan.h"
#include "framework/failure_tally.h"
#include "files/system_error.h"
#include "tests/support/links.h"
#include "tests/support/moments.h"
#include "tests/support/stamp_test.h"

namespace {

// 2024-02-29 12:00 in Berlin's winter.
const ULONGLONG kStamped = UtcFileTime(2024, 2, 29, 11, 0, 0);

// Stamps each test's names at 2024-02-29 12:00 through ObjectTimesFor and StampObjects, and
// collects every stamped object in record so that order and count can be checked.
class StampObjectsTest : public StampTest {
  protected:
    void Stamp(const TStrings& names, StampOptions options = {}) {
        StampObjects(names, *ObjectTimesFor({}, At(2024, 2, 29, 12), {}), options, &record);
    }
    // Names in the order that StampObjects recorded them.
    std::vector<std::string> StampedNames() const {
        std::vector<std::string> names;
        for (const StampedObject& object : record.Objects())
            names.push_back(object.item.name);
        return names;
    }

    TStampRecord record;
};

TEST_F(StampObjectsTest, OnlyTheChosenTimesChangeAndTheOthersKeepTheir100Nanoseconds) {
    // StampTimes flags run creation, write, access, while FileTimes lists creation, access, write;
    // the second case, for example, changes only the third FileTimes value.
    const struct {
        StampTimes times;
        FileTimes expected;
    } cases[] = {
        {{true, false, false}, {kStamped, kOld.access, kOld.write}},
        {{false, true, false}, {kOld.creation, kOld.access, kStamped}},
        {{false, false, true}, {kOld.creation, kStamped, kOld.write}},
        {{false, true, true}, {kOld.creation, kStamped, kStamped}},
        {{true, true, true}, All(kStamped)},
    };
    for (const auto& c : cases) {
        // Both are made afresh and deleted at the end of each case, so every case starts from kOld
        // times.
        const std::string file = OldFile("f.txt"), folder = OldFolder("d");
        // With contents off, the folder is stamped just like the file.
        Stamp(TStringList{file, folder}, {c.times, false});
        EXPECT_TIMES(file, c.expected);
        EXPECT_TIMES(folder, c.expected);
        ::DeleteFileW(SystemPath(file).c_str());
        ::RemoveDirectoryW(SystemPath(folder).c_str());
    }
}

TEST_F(StampObjectsTest, ADroppedFolderGetsItsOwnTimesAndItsContentsAreUntouched) {
    const std::string folder = OldFolder("d"), inner = OldFile("d\\inner.txt"),
                      sub = OldFolder("d\\sub");
    // Default options: all three times, and the folder alone.
    Stamp(TStringList{folder});
    EXPECT_TIMES(folder, All(kStamped));
    EXPECT_TIMES(inner, kOld);
    EXPECT_TIMES(sub, kOld);
    EXPECT_EQ(StampedNames(), std::vector<std::string>{folder});
}

TEST_F(StampObjectsTest, WithContentsEveryObjectIsStampedDepthFirstAndTheDroppedFolderLast) {
    const std::string root = OldFolder("root");
    const std::vector<std::string> tree = {
        OldFile("root\\a.txt"),    OldFolder("root\\s1"),          OldFile("root\\s1\\b.txt"),
        OldFolder("root\\s1\\s2"), OldFile("root\\s1\\s2\\c.txt"), OldFolder("root\\s1\\s2\\empty"),
        OldFolder("root\\s3"),     OldFile("root\\s1\\資料.txt"),
    };
    const std::string beside = OldFile("beside.txt");
    // Default times, with the contents flag set.
    Stamp(TStringList{root}, {{}, true});

    for (const std::string& name : tree)
        EXPECT_TIMES(name, All(kStamped));
    EXPECT_TIMES(root, All(kStamped));
    EXPECT_TIMES(beside, kOld);

    const std::vector<std::string> order = StampedNames();
    // One entry per object in the tree plus root, so nothing is stamped twice or left out, and
    // beside, outside root, is absent.
    ASSERT_EQ(order.size(), tree.size() + 1);
    EXPECT_EQ(order.back(), root);
    const auto at = [&](const std::string& name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
    };
    // Each folder after everything inside it; a folder's files before its subfolders' contents.
    for (const std::string& name : tree) {
        for (const std::string& other : tree) {
            // The trailing backslash keeps a sibling whose name merely starts with a folder's name
            // from counting as inside it.
            if (other.starts_with(name + "\\")) {
                EXPECT_LT(at(other), at(name)) << other << " inside " << name;
            }
        }
    }
    // A folder's own files come before what its subfolders hold, so a.txt precedes b.txt and b.txt
    // precedes c.txt.
    EXPECT_LT(at(dir.Path("root\\s1\\b.txt")), at(dir.Path("root\\s1\\s2\\c.txt")));
    EXPECT_LT(at(dir.Path("root\\a.txt")), at(dir.Path("root\\s1\\b.txt")));
}

TEST_F(StampObjectsTest, TheFirstFailureInsideAFolderEndsTheWalk) {
    const std::string root = OldFolder("root"), a = OldFile("root\\a.txt");
    const std::string sub = OldFolder("root\\sub"), held = OldFile("root\\sub\\held.txt");
    // Making the children changed these folders' times, so they are set back to kOld.
    SetTimesOf(sub, kOld);
    SetTimesOf(root, kOld);
    HeldOpen holder(held);
    try {
        // The walk stamps a.txt, reaches the held file and stops there, before sub and root, which
        // would come after it.
        Stamp(TStringList{root}, {{}, true});
        FAIL() << "no error for the held file";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "ファイル \"" + held + "\". 共有違反です。 は開けません");
    }
    EXPECT_TIMES(a, All(kStamped));
    // Listing a folder may set its access time (Linux does), so the write time shows that the
    // folders were not stamped.
    EXPECT_EQ(TimesOf(sub).write, kOld.write);
    EXPECT_EQ(TimesOf(root).write, kOld.write);
}

TEST_F(StampObjectsTest, GoingOnPastFailuresStampsEverythingElseAndCountsWhatFailed) {
    const std::string root = OldFolder("root"), a = OldFile("root\\a.txt");
    const std::string sub = OldFolder("root\\sub"), held = OldFile("root\\sub\\held.txt");
    const std::string z = OldFile("root\\z.txt"), after = OldFile("after.txt");
    const std::string gone = dir.Path("gone.txt");
    SetTimesOf(sub, kOld);
    SetTimesOf(root, kOld);
    HeldOpen holder(held);
    StampOptions options{{}, true};
    // The walk carries on past failures, and one EFailuresError at the end gives the first failure
    // and a count. There are 7 objects in all (gone, a, z, held, sub, root and after), and 2 of
    // them (gone and held) fail.
    options.goOnPastFailures = true;
    try {
        Stamp(TStringList{gone, root, after}, options);
        FAIL() << "no error for the failures";
    } catch (const EFailuresError& e) {
        EXPECT_EQ(e.Message(), "ファイル \"" + gone + "\". " +
                                   SystemErrorText(ERROR_FILE_NOT_FOUND) +
                                   " は開けません\n全 7 個のうち 2 個の日付を設定できませんでした");
    }
    for (const std::string& name : {a, z, sub, root, after})
        EXPECT_TIMES(name, All(kStamped));
    EXPECT_TIMES(held, kOld);
    // The record lists only what was stamped, in walk order: root's files, then sub, then root,
    // then after.
    EXPECT_EQ(StampedNames(), (std::vector<std::string>{a, z, sub, root, after}));
}

TEST_F(StampObjectsTest, ALinkInsideIsNeverFollowedOutOfTheDroppedFolder) {
    const std::string outside = OldFolder("outside"), outsideFile = OldFile("outside\\o.txt");
    const std::string root = OldFolder("root"), a = OldFile("root\\a.txt");
    const std::string link = dir.Path("root\\link");
    const char* made = MakeFolderLink(link, outside);
    // A null result means the system makes no folder link, and the test is skipped; otherwise the
    // returned text is printed.
    if (made == nullptr)
        GTEST_SKIP() << "this system makes no link to a folder";
    std::cout << "the link is " << made << "\n";
    // Making what is inside a folder changes the folder's times.
    SetTimesOf(root, kOld);
    // Setting outside to kOld after the link is made means that any stamp reaching it through the
    // link would show.
    SetTimesOf(outside, kOld);

    Stamp(TStringList{root}, {{}, true});
    // Looking at the link may read the folder it points to, and reading sets an access time on
    // Linux; the stamp's moment would be in both.
    EXPECT_EQ(TimesOf(outside).write, kOld.write);
    // Reading may change the access time, but it must never equal the stamped value.
    EXPECT_NE(TimesOf(outside).access, kStamped);
    EXPECT_TIMES(outsideFile, kOld);
    EXPECT_TIMES(a, All(kStamped));
    EXPECT_TIMES(root, All(kStamped));
    // Where the system opens the link itself, its own times are set; where it opens only its
    // target (Wine 8), it is passed over.
    const std::vector<std::string> stamped = StampedNames();
    const bool linkStamped = std::find(stamped.begin(), stamped.end(), link) != stamped.end();
    std::cout << "the link itself was " << (linkStamped ? "stamped" : "passed over") << "\n";
    // Three objects (a, link and root) if the link itself was stamped, otherwise two.
    EXPECT_EQ(stamped.size(), linkStamped ? 3u : 2u);
    RemoveFolderLink(link);
    // The link must be gone once it is removed.
    EXPECT_FALSE(IsLinkNow(link));
}

TEST_F(StampObjectsTest, PlanningGivesTheWatcherItsTurnsAndAStopChangesNothing) {
    const std::string root = OldFolder("root");
    std::vector<std::string> files;
    for (int i = 0; i < 5; ++i)
        files.push_back(OldFile("root\\f" + std::to_string(i) + ".txt"));
    SetTimesOf(root, kOld);
    struct StopWhilePlanning : TProgress {
        int turns = 0;
        void Advance(std::int64_t amount) override {
            // Advance(0) marks a planning turn, and the third turn throws EAbort before any
            // object's time is written.
            if (amount == 0 && ++turns == 3)
                throw EAbort();
        }
    } progress;
    EXPECT_THROW(StampObjects(TStringList{root}, *ObjectTimesFor({}, At(2024, 2, 29, 12), {}),
                              {{}, true}, &record, progress),
                 EAbort);
    EXPECT_EQ(TimesOf(root).write, kOld.write);  // its access time shows the listing on Linux
    for (const std::string& f : files)
        EXPECT_TIMES(f, kOld);
    // The abort came during planning, so nothing was recorded.
    EXPECT_TRUE(record.Empty());
}

TEST_F(StampObjectsTest, ANameThatIsNoFolderIsOpenedAsAFileWhichReportsIt) {
    const std::string a = OldFile("a.txt"), missing = dir.Path("gone");
    // With contents on, a name that is no folder, even a missing one, is planned as a File; the
    // failure to open it comes later, when it is stamped.
    EXPECT_EQ(PlanStamp(TStringList{a, missing}, true),
              (std::vector<StampItem>{{a, StampKind::File}, {missing, StampKind::File}}));
}

}  // namespace
