// Undoing a stamp drop: every object the drop changed gets its times back exactly.
#include "stamp/stamp_record.h"

#include <gtest/gtest.h>

#include "files/system_error.h"
#include "stamp/file_stamper.h"
#include "tests/support/moments.h"
#include "tests/support/stamp_test.h"

namespace {

// Each test stamps a.txt, b.txt and c.txt, which start with distinct old times, through one
// TStampRecord, so Restore undoes the last drop.
class StampUndoTest : public StampTest {
  protected:
    // Three files, each with old times of its own.
    void SetUp() override {
        StampTest::SetUp();
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            files.push_back(OldFile(name));
            // With n the count after the push, the times are kOld plus n, 7n and 13n ticks of 100
            // ns, so b.txt gets +2, +14 and +26: no two times agree, and a restore to the wrong
            // file or field would show.
            before.push_back({kOld.creation + files.size(), kOld.access + 7 * files.size(),
                              kOld.write + 13 * files.size()});
            SetTimesOf(files.back(), before.back());
        }
    }
    void Stamp(const TStrings& names, FileTimeWriter writer = WriteFileTimes) {
        // Default source and options stamp all three times with the picker's local 10:00, which
        // the test's zone makes 08:00 UTC, as the first test checks.
        StampObjects(names, *ObjectTimesFor({}, At(2024, 7, 15, 10), {}), {}, &record, NoProgress(),
                     writer);
    }
    TStringList Names() const { return TStringList{files[0], files[1], files[2]}; }

    std::vector<std::string> files;
    std::vector<FileTimes> before;
    TStampRecord record;
};

TEST_F(StampUndoTest, UndoAfterADropOfThreeFilesRestoresAllThreeTimesExactly) {
    Stamp(Names());
    for (const std::string& f : files)
        ASSERT_EQ(Comparable(TimesOf(f)), Comparable(All(UtcFileTime(2024, 7, 15, 8, 0, 0))));
    record.Restore();
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_TIMES(files[i], before[i]);
    EXPECT_TRUE(record.Empty());
}

TEST_F(StampUndoTest, ANameDroppedTwiceGetsBackTheTimesFromBeforeTheDrop) {
    // a.txt is visited twice, the second time with its stamped times; the result shows the restore
    // ends on the times found before its first visit.
    Stamp(TStringList{files[0], files[1], files[0]});
    record.Restore();
    EXPECT_TIMES(files[0], before[0]);
    EXPECT_TIMES(files[1], before[1]);
}

TEST_F(StampUndoTest, UndoAfterADropThatFailedOnItsSecondFileRestoresTheFirst) {
    // Held open, b.txt cannot be opened; without going on past failures the drop stops there, so
    // only a.txt was recorded and c.txt was never touched.
    HeldOpen held(files[1]);
    EXPECT_THROW(Stamp(Names()), EFOpenError);
    EXPECT_EQ(record.Count(), 1u);
    record.Restore();
    EXPECT_TIMES(files[0], before[0]);
    EXPECT_TIMES(files[2], before[2]);
}

TEST_F(StampUndoTest, ATimeThatCouldNotBeSetIsRestoredTooSinceItWasRecordedFirst) {
    // Static so that the captureless lambda can count; reset here because it outlives a run of the
    // test.
    static int calls;
    calls = 0;
    const FileTimeWriter failOnSecond = [](HANDLE file, const FILETIME* creation,
                                           const FILETIME* access, const FILETIME* write) -> DWORD {
        return ++calls == 2 ? ERROR_ACCESS_DENIED : WriteFileTimes(file, creation, access, write);
    };
    EXPECT_THROW(Stamp(Names(), failOnSecond), EFileTimeError);
    // Count 2: b.txt's times were recorded before its write was tried, so Restore also puts back
    // the file whose write failed.
    EXPECT_EQ(record.Count(), 2u);
    record.Restore();
    EXPECT_TIMES(files[0], before[0]);
    EXPECT_TIMES(files[1], before[1]);
}

TEST_F(StampUndoTest, AFileDeletedMeanwhileIsReportedAndTheRestAreRestored) {
    Stamp(Names());
    // Deleting b.txt after the drop makes its restore fail, while a.txt and c.txt still go back.
    ASSERT_TRUE(::DeleteFileW(SystemPath(files[1]).c_str()));
    try {
        record.Restore();
        FAIL() << "no report of the deleted file";
    } catch (const EUndoError& e) {
        // One line for the first failure, with its file and the system's error text, then one
        // counting the failures out of the 3 recorded.
        EXPECT_EQ(e.Message(), "ファイル \"" + files[1] + "\". " +
                                   SystemErrorText(ERROR_FILE_NOT_FOUND) +
                                   " の日時を元に戻せません\n"
                                   "全 3 個のうち 1 個の日時を元に戻せませんでした");
    }
    EXPECT_TIMES(files[0], before[0]);
    EXPECT_TIMES(files[2], before[2]);
    EXPECT_TRUE(record.Empty());
}

TEST_F(StampUndoTest, TheMessageNamesTheFirstFailureInUndoOrderAndCountsThemAll) {
    Stamp(Names());
    // Both held files fail to restore; b.txt, between them, still goes back.
    HeldOpen heldA(files[0]), heldC(files[2]);
    try {
        record.Restore();
        FAIL() << "no report";
    } catch (const EUndoError& e) {
        // Undone last first, so c.txt is the first to fail.
        EXPECT_EQ(e.Message(), "ファイル \"" + files[2] +
                                   "\". 共有違反です。 の日時を元に戻せません\n"
                                   "全 3 個のうち 2 個の日時を元に戻せませんでした");
    }
    EXPECT_TIMES(files[1], before[1]);
}

TEST_F(StampUndoTest, ADropThatChangesNothingKeepsTheLastDropsRecord) {
    Stamp(TStringList{files[0]});
    // Neither this drop, whose one file cannot be opened, nor the next, whose 2108 date is out of
    // range, records anything, so the record of a.txt's drop survives both.
    EXPECT_THROW(Stamp(TStringList{dir.Path("missing.txt")}), EFOpenError);
    TDateTimePicker timePicker(At(2000, 1, 1, 12));
    EXPECT_THROW(StampFiles(Names(), TDateTimePicker(At(2108, 1, 1)), timePicker, WriteFileTimes,
                            NoProgress(), {}, &record),
                 EStampRangeError);
    ASSERT_EQ(record.Count(), 1u);
    Stamp(TStringList{files[1], files[2]});
    // Count 2, not 3: a drop that records something replaces the earlier record, so a.txt keeps
    // its stamped times after Restore.
    EXPECT_EQ(record.Count(), 2u);
    record.Restore();
    EXPECT_TIMES(files[0], All(UtcFileTime(2024, 7, 15, 8, 0, 0)));
    EXPECT_TIMES(files[1], before[1]);
}

TEST_F(StampUndoTest, OnlyTheTimesTheDropSetGoBackAndTheOthersKeepWhatTheyBecameSince) {
    // An odd fraction of 1,234,567 ticks, so this moment cannot match any stamped or old time.
    const ULONGLONG later = UtcFileTime(2025, 1, 2, 3, 4, 5) + 1'234'567;
    const FileTimes old = before[0];
    // changedSince: the times that changed after the drop, 0 where a time stayed as it left it.
    struct Case {
        StampTimes set;
        FileTimes changedSince, expected;
    };
    // set lists creation, write, access in StampTimes order, while changedSince and expected
    // follow FileTimes' creation, access, write: the first case stamps access and then edits
    // write.
    std::vector<Case> cases = {
        {{false, false, true}, {0, 0, later}, {old.creation, old.access, later}},
        {{false, true, false}, {0, later, 0}, {old.creation, later, old.write}},
        // A read moved the access time the drop set: no edit, so it goes back all the same.
        {{false, false, true}, {0, later, 0}, old},
        {{false, true, true}, {0, 0, 0}, old},
    };
    // Where the file system keeps a creation time of its own, the same holds for it.
    if (CreationTimeKept())
        cases.push_back({{true, false, false}, {0, later, later}, {old.creation, later, later}});
    for (const Case& c : cases) {
        // Each case starts again from the old times, and each stamp replaces the record, so
        // Restore undoes only this case's drop.
        SetTimesOf(files[0], old);
        StampObjects(TStringList{files[0]}, *ObjectTimesFor({}, At(2024, 7, 15, 10), {}),
                     {c.set, false}, &record);
        FileTimes now = TimesOf(files[0]);
        // Pointers to members walk the three fields, overwriting only those the case marks
        // non-zero.
        for (auto time : {&FileTimes::creation, &FileTimes::access, &FileTimes::write}) {
            if (c.changedSince.*time != 0)
                now.*time = c.changedSince.*time;
        }
        SetTimesOf(files[0], now);
        record.Restore();
        EXPECT_TIMES(files[0], c.expected);
    }
}

TEST_F(StampUndoTest, AnObjectChangedSinceTheDropIsLeftAloneAndNamedBesideTheFailures) {
    const std::string d = OldFile("d.txt");
    Stamp(TStringList{files[0], files[1], files[2], d});
    // files[0]: read since, which set its access time (no edit: it goes back); files[1]: another
    // file under its name, with the very times the drop left (a copy that keeps times, an
    // editor's save); d: gone.
    const FileTimes readSince = TimesOf(files[0]);
    // A read since: one second, 10,000,000 ticks, added to the access time only, which the
    // expectations show is still restored.
    SetTimesOf(files[0], {readSince.creation, readSince.access + 10'000'000, readSince.write});
    const std::string replacement = dir.File("b.new", "other");
    SetTimesOf(replacement, TimesOf(files[1]));
    // The replacement takes b.txt's name with the very times the drop left, so the times alone
    // match, yet Restore leaves its times and content alone.
    ASSERT_TRUE(::MoveFileExW(SystemPath(replacement).c_str(), SystemPath(files[1]).c_str(),
                              MOVEFILE_REPLACE_EXISTING));
    const FileTimes replaced = TimesOf(files[1]);
    ASSERT_TRUE(::DeleteFileW(SystemPath(d).c_str()));
    // Though d.txt is undone first, the message lists the replaced file's line before the
    // failure's, and its last line counts 1 left alone and 1 failed out of 4.
    try {
        record.Restore();
        FAIL() << "no report";
    } catch (const EUndoError& e) {
        // Undone last first: the replaced file is the first changed one met.
        EXPECT_EQ(e.Message(),
                  "ファイル \"" + files[1] +
                      "\" は日時の変更の後に別のファイルに置き換えられているため、元に戻しません"
                      "でした\n"
                      "ファイル \"" +
                      d + "\". " + SystemErrorText(ERROR_FILE_NOT_FOUND) +
                      " の日時を元に戻せません\n"
                      "全 4 個のうち 1 個は変更されていたため元に戻さず、1 個の日時を元に戻せません"
                      "でした");
    }
    EXPECT_TIMES(files[0], before[0]);
    EXPECT_TIMES(files[1], replaced);
    EXPECT_EQ(ContentOf(files[1]), "other");
    EXPECT_TIMES(files[2], before[2]);
    EXPECT_TRUE(record.Empty());
}

TEST_F(StampUndoTest, AStopDuringTheUndoKeepsWhatIsNotYetRestored) {
    Stamp(Names());
    struct StopAtSecond : TProgress {
        std::int64_t done = 0;
        void Advance(std::int64_t amount) override {
            if ((done += amount) == 2)
                throw EAbort();
        }
    } stop;
    EXPECT_THROW(record.Restore(stop), EAbort);
    // The count of 1 left after the second Advance throws, together with the second Restore
    // putting a.txt back, shows the undo stopped with only a.txt still recorded.
    EXPECT_EQ(record.Count(), 1u);
    EXPECT_TIMES(files[2], before[2]);
    record.Restore();
    EXPECT_TIMES(files[0], before[0]);
}

}  // namespace
