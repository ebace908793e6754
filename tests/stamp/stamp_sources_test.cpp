// Stamping each object with a time of its own: its photo's, its name's, its own times shifted,
// another file's; and the pickers' moment to the second.
#include <gtest/gtest.h>

#include <map>

#include "framework/failure_tally.h"
#include "stamp/file_stamper.h"
#include "tests/phototime/photo_builders.h"
#include "tests/support/fixture_resource.h"
#include "tests/support/moments.h"
#include "tests/support/stamp_test.h"

namespace {

// A source of that kind whose offset is a count of seconds, marked dated only when that count is
// non-zero.
TStampSource Source(TStampSourceKind kind, std::int64_t offsetSeconds = 0) {
    TStampSource source;
    source.kind = kind;
    source.offset = {offsetSeconds};
    source.offsetDated = offsetSeconds != 0;
    return source;
}

// Stamps with a chosen source rather than the picker's moment, recording into record so that undo
// can be checked.
class StampSourcesTest : public StampTest {
  protected:
    // Stamps going on past failures; each failure's message by the name it begins with.
    std::vector<std::string> Stamp(const TStrings& names, const TStampSource& source,
                                   StampOptions options = {}) {
        // Forced on so that every object is tried and each failure reaches the callback; any
        // EFailuresError the drop ends with is swallowed so the caller reads the messages.
        options.goOnPastFailures = true;
        std::vector<std::string> failures;
        try {
            StampObjects(names, *ObjectTimesFor(source, 0, options), options, &record, NoProgress(),
                         WriteFileTimes,
                         [&](const std::string& message) { failures.push_back(message); });
        } catch (const EFailuresError&) {
        }
        return failures;
    }

    TStampRecord record;
};

// Whether the one failure names the file and ends with the reason.
::testing::AssertionResult FailedWith(const std::vector<std::string>& failures,
                                      const std::string& path, const std::string& reason) {
    // Passes only for exactly one failure whose message holds both the path and the reason.
    if (failures.size() != 1)
        return ::testing::AssertionFailure() << failures.size() << " failures";
    const std::string& message = failures[0];
    if (message.find(path) == std::string::npos || message.find(reason) == std::string::npos)
        return ::testing::AssertionFailure() << message;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(StampSourcesTest, EachPhotoTakesItsOwnTakenTimeAndBrokenOnesFailWithTheirReasons) {
    // As exiftool read them (tests/phototime/fixtures/exiftool-readings.tsv); the test runs in
    // Berlin's zone.
    const struct {
        const wchar_t* resource;
        const char* name;
        // Expected times are UTC in 100 ns ticks: sub-second 123 adds 1,230,000 and 987654 adds
        // 9,876,540; 12:34:56 at +09:00 is 03:34:56 UTC, while zoneless times take Berlin's
        // offset, one hour in winter.
        ULONGLONG utc;            // 0: fails
        const char* reason = "";  // why it fails
    } cases[] = {
        // 2024:01:02 12:34:56 +09:00, sub-second 123
        {L"PHOTO_ORIGINAL_JPG", "original.jpg", UtcFileTime(2024, 1, 2, 3, 34, 56) + 1'230'000},
        // 2023:03:26 02:30:00 +02:00, sub-second 987654: the zone given, no gap applies
        {L"PHOTO_HEIC", "photo.heic", UtcFileTime(2023, 3, 26, 0, 30, 0) + 9'876'540},
        // 2016:02:29 00:00:01, no zone: Berlin's winter, the odd second kept
        {L"PHOTO_DNG", "photo.dng", UtcFileTime(2016, 2, 28, 23, 0, 1)},
        // 2021:11:07 01:30:00, no zone
        {L"PHOTO_AVIF", "photo.avif", UtcFileTime(2021, 11, 7, 0, 30, 0)},
        // mvhd 2024:01:02 03:04:05 UTC, the moov box after the data
        {L"PHOTO_MOOV_AT_END_MP4", "clip.mp4", UtcFileTime(2024, 1, 2, 3, 4, 5)},
        {L"PHOTO_ZERO_DATE_JPG", "zero.jpg", 0, "撮影日時が正しくありません"},
        {L"PHOTO_UNDATED_PNG", "undated.png", 0, "撮影日時がありません"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File(c.name, FixtureResource(c.resource));
        // Old times first, so that a failed photo can be seen to leave them as they were.
        SetTimesOf(path, kOld);
        const std::vector<std::string> failures =
            Stamp(TStringList{path}, Source(TStampSourceKind::PhotoTaken));
        // A failing photo must leave exactly one failure, naming the file and its reason, and kOld
        // untouched.
        if (c.utc == 0) {
            EXPECT_TRUE(FailedWith(failures, path, c.reason)) << c.name;
            EXPECT_TIMES(path, kOld);
            continue;
        }
        EXPECT_TRUE(failures.empty()) << c.name << ": " << failures.front();
        EXPECT_TIMES(path, All(c.utc));
        // Undo gives back what the drop found, to the 100 ns.
        record.Restore();
        EXPECT_TIMES(path, kOld);
    }
}

// jpeg builds a JPEG whose one tag holds the given taken time.
TEST_F(StampSourcesTest, APhotoTimeIsShiftedWhenAskedAndOneWithNoInstantOrOutOfRangeFails) {
    const auto jpeg = [](const char* taken) {
        return Jpeg(TiffBlock(true, {{0x9003, DateText(taken)}}));
    };
    const std::string original = dir.File("original.jpg", FixtureResource(L"PHOTO_ORIGINAL_JPG"));
    // A 9-hour shift takes the photo's 03:34:56 UTC to 12:34:56 UTC, with the fraction kept.
    EXPECT_TRUE(
        Stamp(TStringList{original}, Source(TStampSourceKind::PhotoTaken, 9 * 3600)).empty());
    EXPECT_TIMES(original, All(UtcFileTime(2024, 1, 2, 12, 34, 56) + 1'230'000));

    const struct {
        const char* taken;
        const char* reason;
    } failing[] = {
        {"2024:03:31 02:30:00", "2024/03/31 02:30:00 は時計が 02:00 から 03:00 へ進められて"},
        {"1970:01:01 09:00:00", "1980/01/01 から 2107/12/31 までの日時です"},
    };
    // The first moment, zoneless, falls in the hour the local clock skips that spring night; the
    // second lies before the 1980 lower limit.
    for (const auto& c : failing) {
        const std::string path = dir.File("camera.jpg", jpeg(c.taken));
        SetTimesOf(path, kOld);
        EXPECT_TRUE(FailedWith(Stamp(TStringList{path}, Source(TStampSourceKind::PhotoTaken)), path,
                               c.reason));
        EXPECT_TIMES(path, kOld);
    }
}

TEST_F(StampSourcesTest, NamesGiveTheirDatesAndAFolderTheLatestGivenInsideIt) {
    const std::string root = dir.Folder("trip");
    const std::string sub = dir.Folder("trip\\day 2");
    const std::string nothing = dir.Folder("trip\\notes");
    const std::string lake = OldFile("trip\\2011-04-01 lake.jpg");
    const std::string img = OldFile("trip\\day 2\\IMG_20240102_123457.jpg");
    const std::string readme = OldFile("trip\\notes\\readme.txt");
    // The folders get old times after their contents were made, since making the files changed
    // them.
    for (const std::string& folder : {sub, nothing, root})
        SetTimesOf(folder, kOld);
    // Folder contents on, so the root is stamped along with everything below it.
    const std::vector<std::string> failures =
        Stamp(TStringList{root}, Source(TStampSourceKind::NameDate), {{}, true});
    // Local midnight of a summer day; a winter time with its odd second.
    const ULONGLONG lakeTime = UtcFileTime(2011, 3, 31, 22, 0, 0);
    const ULONGLONG imgTime = UtcFileTime(2024, 1, 2, 11, 34, 57);
    EXPECT_TIMES(lake, All(lakeTime));
    EXPECT_TIMES(img, All(imgTime));
    // 12:34:57 local in January, one hour ahead of UTC, is 11:34:57 UTC; both folders above the
    // image take it as the latest date found inside, over lake's 2011.
    EXPECT_TIMES(sub, All(imgTime));
    EXPECT_TIMES(root, All(imgTime));
    // Two failures: the dateless file first, then its folder with no dated file; the dated objects
    // succeed.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find(readme + "\". ファイル名に日付がありません"), std::string::npos)
        << failures[0];
    EXPECT_NE(failures[1].find(nothing + "\". 中に名前に日付のあるファイルがありません"),
              std::string::npos)
        << failures[1];
    EXPECT_TIMES(readme, kOld);
    EXPECT_EQ(TimesOf(nothing).write, kOld.write);  // its access time shows the listing on Linux
}

TEST_F(StampSourcesTest, AShiftMovesEachChosenTimeByExactlyTheOffsetAndStopsAtTheYears) {
    // The cases are 52 minutes back on all times; 1 day 2.5 hours forward on the write time only;
    // 22 leap-length years back, out of range; and 99,999 days back, before any file time.
    const struct {
        std::int64_t offsetSeconds;
        StampTimes times;
        bool fails;
    } cases[] = {
        {-52 * 60, {true, true, true}, false},
        {86'400 + 2 * 3600 + 30 * 60, {false, true, false}, false},
        {-22LL * 366 * 86'400, {true, true, true}, true},  // 2001 becomes 1979
        {-99'999LL * 86'400, {false, true, false}, true},  // before 1601: no date at all
    };
    for (const auto& c : cases) {
        const std::string path = OldFile("shifted.txt");
        const std::vector<std::string> failures = Stamp(
            TStringList{path}, Source(TStampSourceKind::Shift, c.offsetSeconds), {c.times, false});
        if (c.fails) {
            EXPECT_TRUE(FailedWith(failures, path, "1980/01/01 から 2107/12/31 までの日時です"));
            EXPECT_TIMES(path, kOld);
            continue;
        }
        EXPECT_TRUE(failures.empty());
        // The offset goes through unsigned arithmetic, whose wraparound makes a negative shift
        // subtract: -52 minutes is -3,120 seconds, or -31,200,000,000 ticks.
        const auto moved = [&](ULONGLONG t, bool chosen) {
            return chosen ? t + static_cast<ULONGLONG>(c.offsetSeconds) *
                                    static_cast<ULONGLONG>(kTicksPerSecond)
                          : t;
        };
        EXPECT_TIMES(path, (FileTimes{moved(kOld.creation, c.times.creation),
                                      moved(kOld.access, c.times.lastAccess),
                                      moved(kOld.write, c.times.lastWrite)}));
    }
}

TEST_F(StampSourcesTest, AReferenceFileGivesEachChosenTimeItsOwnTo100Nanoseconds) {
    // Each reference time carries 1, 2 or 3 extra ticks, so the copy is shown to be exact to 100
    // ns.
    const FileTimes reference{UtcFileTime(2019, 5, 6, 7, 8, 9) + 1,
                              UtcFileTime(2020, 1, 2, 3, 4, 5) + 2,
                              UtcFileTime(2021, 7, 8, 9, 10, 11) + 3};
    TStampSource source = Source(TStampSourceKind::ReferenceFile);
    source.referenceFile = dir.File("reference.txt");
    SetTimesOf(source.referenceFile, reference);
    const std::string path = OldFile("target.txt");
    // Write and access are chosen and creation is not, so the target keeps its old creation time.
    EXPECT_TRUE(Stamp(TStringList{path}, source, {{false, true, true}, false}).empty());
    EXPECT_TIMES(path, (FileTimes{kOld.creation, reference.access, reference.write}));
    // A reference that is not there stops the drop before any file is opened.
    source.referenceFile = dir.Path("missing.txt");
    // ObjectTimesFor itself throws, before StampObjects could open any target.
    EXPECT_THROW(ObjectTimesFor(source, 0, {}), EFOpenError);
}

TEST_F(StampSourcesTest, ThePickersMomentKeepsAnOddSecondOnlyWhenAskedTo) {
    const std::string path = OldFile("f.txt");
    for (const bool exact : {false, true}) {
        TStampSource source;
        source.exactSeconds = exact;
        // 45.6 seconds past 09:00 local, two hours ahead of UTC in April, is 07:00:45.6 UTC;
        // without exactSeconds it lands on 44 and with it on 45, the fraction dropped either way.
        StampObjects(TStringList{path}, *ObjectTimesFor(source, At(2024, 4, 1, 9, 0, 45, 600), {}),
                     {});
        EXPECT_TIMES(path, All(UtcFileTime(2024, 4, 1, 7, 0, exact ? 45 : 44)));
    }
}
