/*
 * Checks LastWriteMomentOf, which reads a file's last write time and returns it as local time,
 * using the zone offset in force on the written date rather than today's. It also checks two more
 * cases. A file that another handle holds open with read and write sharing is still read. A
 * missing file raises EFOpenError carrying the path and the system's error text.
 */
#include "stamp/file_moment.h"

#include <gtest/gtest.h>

#include "files/system_error.h"
#include "stamp/file_stamper.h"
#include "tests/support/moments.h"
#include "tests/support/stamp_test.h"

namespace {

using FileMomentTest = StampTest;

TEST_F(FileMomentTest, TheLastWriteTimeAsLocalTimeOfItsOwnDate) {
    const std::string f = OldFile("f.txt");
    const struct {
        ULONGLONG written;
        Moment local;
    } cases[] = {
        // Summer in Berlin: two hours ahead, whatever the season of today.
        {UtcFileTime(2024, 7, 15, 8, 0, 0) + 1'234'567, At(2024, 7, 15, 10, 0, 0, 123)},
        {UtcFileTime(2024, 1, 15, 9, 30, 1), At(2024, 1, 15, 10, 30, 1)},
        // Outside what a stamp can set, kept as it is; the drop refuses it later.
        {UtcFileTime(1975, 6, 1, 22, 0, 0), At(1975, 6, 2, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        // Only the write time varies while creation and access keep the fixture's values, so a
        // reader that picked the wrong time would fail.
        SetTimesOf(f, {kOld.creation, kOld.access, c.written});
        EXPECT_EQ(Millis(LastWriteMomentOf(f)), Millis(c.local));
    }
}

TEST_F(FileMomentTest, AFileHeldOpenElsewhereIsReadAndAMissingOneReported) {
    const std::string f = OldFile("f.txt");
    SetTimesOf(f, {kOld.creation, kOld.access, UtcFileTime(2020, 2, 2, 2, 2, 2)});
    {
        HeldOpen held(f, FILE_SHARE_READ | FILE_SHARE_WRITE);
        EXPECT_EQ(Millis(LastWriteMomentOf(f)), Millis(At(2020, 2, 2, 3, 2, 2)));
    }
    const std::string missing = dir.Path("missing.txt");
    try {
        LastWriteMomentOf(missing);
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "ファイル \"" + missing + "\". " +
                                   SystemErrorText(ERROR_FILE_NOT_FOUND) + " は開けません");
    }
}

}  // namespace
