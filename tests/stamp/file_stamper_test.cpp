/*
 * Drives StampFiles with the fixture's Berlin zone and checks the UTC times it writes from one
 * picker's date and the other picker's time of day. The tests cover the offset chosen per stamped
 * date and the even-second cut. A drop stops at the first file it cannot open or write, with
 * earlier files stamped and later ones untouched. Out-of-range and skipped local times are refused
 * before any file is opened. Progress counting and LocalTimeToUtc's use of a past year's rule are
 * also checked.
 */
#include "stamp/file_stamper.h"

#include <gtest/gtest.h>

#include "tests/support/moments.h"
#include "tests/support/stamp_test.h"

namespace {

const ULONGLONG kOldTime = UtcFileTime(2001, 2, 3, 4, 5, 6);

// In Berlin's zone: one hour ahead of UTC in winter, two in summer.
class StampFilesTest : public StampTest {
  protected:
    // All three times alike, unlike the fixture's own.
    std::string OldFile(const std::string& name) {
        const std::string path = dir.File(name);
        // Every time gets kOldTime, so All(kOldTime) in a check proves that no time of the file
        // was written.
        SetTimesOf(path, kOldTime);
        return path;
    }

    // Stamps with the date of the date picker and the time of day of the time picker.
    void Stamp(const TStrings& files, Moment date, Moment timeOfDay,
               FileTimeWriter writer = WriteFileTimes) {
        // The time picker is a member so tests can read afterwards what StampFiles composed into
        // it, while the date picker is a temporary built from date.
        timePicker.Replace(timeOfDay);
        StampFiles(files, TDateTimePicker(date), timePicker, writer);
    }

    TDateTimePicker timePicker;
};

std::string OpenFailure(const std::string& path, const char* systemText) {
    return "ファイル \"" + path + "\". " + systemText + " は開けません";
}

}  // namespace

TEST_F(StampFilesTest, AllThreeTimesTakeTheMomentCutToItsEvenSecond) {
    const std::string a = OldFile("a.txt"), b = OldFile("資料・データ.txt");
    // a is listed twice, and the checks expect it to end with the same stamped times as a file
    // listed once.
    Stamp(TStringList{a, b, a}, At(2024, 2, 29), At(2010, 5, 5, 10, 15, 37, 250));
    // 10:15:36 in Berlin's winter is 09:15:36 UTC.
    EXPECT_EQ(TimesOf(a), All(UtcFileTime(2024, 2, 29, 9, 15, 36)));
    EXPECT_EQ(TimesOf(b), All(UtcFileTime(2024, 2, 29, 9, 15, 36)));
    // The picker keeps the full composed moment, 37.250 included; only the written file times are
    // cut down, here to the even second 36.
    EXPECT_EQ(Millis(timePicker.Time()), Millis(At(2024, 2, 29, 10, 15, 37, 250)));
}

TEST_F(StampFilesTest, UsesTheOffsetThatAppliesAtTheStampedMoment) {
    const std::string f = OldFile("f.txt");
    // The same 10:00 becomes 08:00 UTC on a July date and 09:00 UTC on a January date, so the
    // offset follows the stamped date, not today's.
    Stamp(TStringList{f}, At(2024, 7, 15), At(2000, 1, 1, 10));
    EXPECT_EQ(TimesOf(f), All(UtcFileTime(2024, 7, 15, 8, 0, 0)));
    Stamp(TStringList{f}, At(2024, 1, 15), At(2000, 1, 1, 10));
    EXPECT_EQ(TimesOf(f), All(UtcFileTime(2024, 1, 15, 9, 0, 0)));
}

TEST_F(StampFilesTest, StopsAtAReadOnlyFileWithItsFullPathAndTheSystemText) {
    const std::string a = OldFile("a.txt"), b = OldFile("b.txt"), c = OldFile("c.txt");
    ::SetFileAttributesA(b.c_str(), FILE_ATTRIBUTE_READONLY);
    try {
        // b is read-only, so opening it fails; a, before it in the list, is already stamped, and c
        // after it is never reached.
        Stamp(TStringList{a, b, c}, At(2024, 2, 29), At(2000, 1, 1, 12));
        FAIL() << "no error for the read-only file";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), OpenFailure(b, "アクセスが拒否されました。"));
    }
    // 12:00 in Berlin's winter is 11:00 UTC.
    EXPECT_EQ(TimesOf(a), All(UtcFileTime(2024, 2, 29, 11, 0, 0)));
    EXPECT_EQ(TimesOf(b), All(kOldTime));
    EXPECT_EQ(TimesOf(c), All(kOldTime));
}

TEST_F(StampFilesTest, AFileHeldOpenElsewhereIsASharingViolation) {
    const std::string a = OldFile("a.txt"), c = OldFile("c.txt");
    // No sharing flags are given here; the expected sharing violation shows that this handle
    // denies the access the stamper asks for.
    HeldOpen held(a);
    try {
        Stamp(TStringList{a, c}, At(2024, 2, 29), At(2000, 1, 1, 12));
        FAIL() << "no error for the held file";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), OpenFailure(a, "共有違反です。"));
    }
    // c comes after the held a, so it is never opened.
    EXPECT_EQ(TimesOf(c), All(kOldTime));
}

TEST_F(StampFilesTest, AMissingNameEndsTheDropWithTheFullPath) {
    const std::string after = OldFile("after.txt");
    // The names below are relative, so the working directory is moved to the test folder to make
    // the full path in the message predictable, and it is restored after the cases.
    char cwd[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, cwd);
    ::SetCurrentDirectoryA(dir.Path("").c_str());
    // A trailing dot is expected to name the same file: the message shows the path without it.
    const struct {
        std::string name, shown;
    } cases[] = {
        {"missing.txt", dir.Path("missing.txt")},
        {"missing.txt.", dir.Path("missing.txt")},
    };
    for (const auto& [name, shown] : cases) {
        try {
            Stamp(TStringList{name, after}, At(2024, 2, 29), At(2000, 1, 1, 12));
            ADD_FAILURE() << "no error for " << name;
        } catch (const EFOpenError& e) {
            const std::string message = e.Message();
            const std::string head = "ファイル \"" + shown + "\". ";
            // Only the head and the tail are checked, since the system text between them is not
            // fixed by this test.
            EXPECT_EQ(message.substr(0, head.size()), head);
            EXPECT_TRUE(message.ends_with(" は開けません")) << message;
        }
    }
    ::SetCurrentDirectoryA(cwd);
    // after follows the missing name in each drop, so it keeps kOldTime.
    EXPECT_EQ(TimesOf(after), All(kOldTime));
}

TEST_F(StampFilesTest, AMomentOutsideThePackableYearsOpensNoFile) {
    const std::string a = OldFile("a.txt");
    // Held open: an attempt to open it would fail with EFOpenError instead.
    HeldOpen held(a);
    // 1979-12-31 and 2108-01-01 lie one day outside the 1980 to 2107 range that the message names.
    for (Moment date : {At(1979, 12, 31), At(2108, 1, 1)}) {
        try {
            Stamp(TStringList{a}, date, At(2000, 1, 1, 12));
            ADD_FAILURE() << "no refusal";
        } catch (const EStampRangeError& e) {
            EXPECT_STREQ(
                e.what(),
                "ファイルの日付に設定できるのは 1980/01/01 から 2107/12/31 までの日時です");
        }
    }
    EXPECT_EQ(TimesOf(a), All(kOldTime));
}

TEST_F(StampFilesTest, AnEmptyDropStillComposes) {
    Stamp(TStringList{}, At(2020, 6, 1, 23), At(1990, 1, 1, 8));
    // With no files, the composed moment still lands in the time picker: 2020-06-01 at 08:00, with
    // the date picker's 23:00 dropped.
    EXPECT_EQ(Millis(timePicker.Time()), Millis(At(2020, 6, 1, 8)));
}

TEST_F(StampFilesTest, TimesThatCannotBeSetStopTheDropAtThatFile) {
    const std::string a = OldFile("a.txt"), b = OldFile("b.txt"), c = OldFile("c.txt");
    static int calls;
    // The lambda captures nothing and counts in a static instead, which is reset here so that each
    // run of the test starts from zero.
    calls = 0;
    const FileTimeWriter failOnSecond = [](HANDLE file, const FILETIME* creation,
                                           const FILETIME* access, const FILETIME* write) -> DWORD {
        // The first call writes normally, the second reports ERROR_ACCESS_DENIED without writing,
        // and any later call would write again.
        return ++calls == 2 ? ERROR_ACCESS_DENIED : WriteFileTimes(file, creation, access, write);
    };
    try {
        Stamp(TStringList{a, b, c}, At(2024, 2, 29), At(2000, 1, 1, 12), failOnSecond);
        FAIL() << "no error";
    } catch (const EFileTimeError& e) {
        EXPECT_EQ(e.Message(),
                  "ファイル \"" + b + "\". アクセスが拒否されました。 の日付を設定できません");
    }
    // Exactly two calls: the failure on b ends the drop before c's writer is called.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(TimesOf(a), All(UtcFileTime(2024, 2, 29, 11, 0, 0)));
    EXPECT_EQ(TimesOf(c), All(kOldTime));
}

TEST_F(StampFilesTest, ProgressCountsFilesAndAStopLeavesEachFileStampedOrUntouched) {
    // Stops the work when told of its second file.
    struct StopAtSecondFile : TProgress {
        std::int64_t total = 0, done = 0;
        void SetTotal(std::int64_t value) override { total = value; }
        void Advance(std::int64_t amount) override {
            done += amount;
            // Advance is told of b only after b is stamped, so throwing at a count of 2 leaves a
            // and b stamped and c untouched.
            if (done == 2)
                throw EAbort();
        }
    } progress;
    const std::string a = OldFile("a.txt"), b = OldFile("b.txt"), c = OldFile("c.txt");
    timePicker.Replace(At(2010, 5, 5, 10, 15, 36));
    EXPECT_THROW(StampFiles(TStringList{a, b, c}, TDateTimePicker(At(2024, 2, 29)), timePicker,
                            WriteFileTimes, progress),
                 EAbort);
    // SetTotal receives the number of files before the abort.
    EXPECT_EQ(progress.total, 3);
    const FileTimes stamped = All(UtcFileTime(2024, 2, 29, 9, 15, 36));
    EXPECT_EQ(TimesOf(a), stamped);
    EXPECT_EQ(TimesOf(b), stamped);
    EXPECT_EQ(TimesOf(c), All(kOldTime));
    // Every file was closed: each opens again with no sharing.
    for (const std::string& name : {a, b, c}) {
        // Opening with no sharing succeeds only if no other handle is open on the file, so a
        // handle left open by the aborted drop would fail here.
        HANDLE h = ::CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << name;
        ::CloseHandle(h);
    }
}

TEST_F(StampFilesTest, ATimeTheClockSkipsIsRefusedAndOneItShowsTwiceIsTheFirst) {
    // Berlin in 2024: 02:00 became 03:00 on 31 March, 03:00 became 02:00 on 27 October.
    const struct {
        // On 27 October, 02:30 occurs twice, first at +2 and then at +1; the expected 00:30 UTC is
        // the first of these. The following 03:00 is at +1, which gives 02:00 UTC.
        const char* what;
        Moment date, timeOfDay;
        ULONGLONG utc;  // 0: refused
    } cases[] = {
        {"before the skipped hour", At(2024, 3, 31), At(2000, 1, 1, 1, 59, 58),
         UtcFileTime(2024, 3, 31, 0, 59, 58)},
        {"in the skipped hour", At(2024, 3, 31), At(2000, 1, 1, 2, 30), 0},
        {"at its start", At(2024, 3, 31), At(2000, 1, 1, 2, 0), 0},
        {"after the skipped hour", At(2024, 3, 31), At(2000, 1, 1, 3, 0),
         UtcFileTime(2024, 3, 31, 1, 0, 0)},
        {"in the repeated hour", At(2024, 10, 27), At(2000, 1, 1, 2, 30),
         UtcFileTime(2024, 10, 27, 0, 30, 0)},
        {"after the repeated hour", At(2024, 10, 27), At(2000, 1, 1, 3, 0),
         UtcFileTime(2024, 10, 27, 2, 0, 0)},
    };
    const std::string f = OldFile("f.txt");
    for (const auto& c : cases) {
        // Reset before each case, so a refused case cannot pass on the times that an earlier case
        // stamped.
        SetTimesOf(f, kOldTime);
        // A nonzero utc is stamped and compared. Zero means that an ESkippedLocalTimeError is
        // expected and that the file keeps kOldTime.
        if (c.utc != 0) {
            Stamp(TStringList{f}, c.date, c.timeOfDay);
            EXPECT_EQ(TimesOf(f), All(c.utc)) << c.what;
            continue;
        }
        try {
            Stamp(TStringList{f}, c.date, c.timeOfDay);
            ADD_FAILURE() << c.what << ": no refusal";
        } catch (const ESkippedLocalTimeError& e) {
            EXPECT_NE(e.Message().find("は時計が 02:00 から 03:00 へ進められて存在しない時刻です"),
                      std::string::npos)
                << e.Message();
        }
        EXPECT_EQ(TimesOf(f), All(kOldTime)) << c.what;
    }
}

TEST(LocalTimeToUtc, APastDateTakesTheRuleOfItsOwnYear) {
    // Los Angeles kept standard time until 3 April 2005; today's rule starts summer time on the
    // second Sunday of March.
    DYNAMIC_TIME_ZONE_INFORMATION pacific = {};
    wcscpy(pacific.TimeZoneKeyName, L"Pacific Standard Time");
    TIME_ZONE_INFORMATION thisYear;
    ASSERT_TRUE(::GetTimeZoneInformationForYear(2024, &pacific, &thisYear));
    // Copies the 2024 rule into the dynamic zone, so the zone itself states today's rule;
    // LocalTimeToUtc must still look up the 2005 rule for the first case to come out right.
    pacific.Bias = thisYear.Bias;
    pacific.StandardBias = thisYear.StandardBias;
    pacific.DaylightBias = thisYear.DaylightBias;
    pacific.StandardDate = thisYear.StandardDate;
    pacific.DaylightDate = thisYear.DaylightDate;
    const struct {
        SYSTEMTIME local;
        WORD utcHour;
    } cases[] = {
        {{2005, 4, 6, 2, 12, 0, 0, 0}, 20},  // standard time, by the rule of 2005
        {{2024, 4, 2, 2, 12, 0, 0, 0}, 19},  // summer time
    };
    // 12:00 at UTC-8 is 20:00 UTC and at UTC-7 is 19:00 UTC; neither crosses midnight, so both
    // stay on day 2.
    for (const auto& c : cases) {
        SYSTEMTIME utc = {};
        ASSERT_TRUE(LocalTimeToUtc(c.local, pacific, utc));
        EXPECT_EQ(utc.wHour, c.utcHour) << c.local.wYear;
        EXPECT_EQ(utc.wDay, 2) << c.local.wYear;
    }
}
