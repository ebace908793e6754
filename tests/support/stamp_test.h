#pragma once
// A fixture for stamping real files: a fresh folder, and files and folders in it that carry old
// times of their own, each time distinct to the 100 ns so that a time set or kept shows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/temp_dir.h"

inline void PrintTo(const FileTimes& t, std::ostream* out) {
    *out << "{creation " << t.creation << ", access " << t.access << ", write " << t.write << "}";
}

class StampTest : public ::testing::Test {
  public:
    // Two old moments in the winter of 2001, a few 100-ns units apart in each time.
    static constexpr FileTimes kOld{126'257'967'061'234'567ULL, 126'257'967'071'234'568ULL,
                                    126'257'967'081'234'569ULL};

    static FileTimes All(ULONGLONG t) { return {t, t, t}; }

    // Wine on a Unix file system keeps no creation time of its own: it reports the last-write
    // time in its place. There a comparison leaves the creation time out.
    static bool CreationTimeKept();
    static FileTimes Comparable(FileTimes t) {
        if (!CreationTimeKept())
            t.creation = 0;
        return t;
    }

  protected:
    void SetUp() override {
        // The expected UTC values are Berlin's: one hour ahead in winter, two in summer.
        TIME_ZONE_INFORMATION zone;
        ::GetTimeZoneInformation(&zone);
        ASSERT_EQ(zone.Bias, -60) << "run with TZ=Europe/Berlin";
    }

    std::string OldFile(const std::string& name) {
        const std::string path = dir.File(name);
        SetTimesOf(path, kOld);
        return path;
    }
    std::string OldFolder(const std::string& name) {
        const std::string path = dir.Folder(name);
        SetTimesOf(path, kOld);
        return path;
    }

    TempDir dir;
};

// The times of path, as far as the system keeps them, are the expected ones.
#define EXPECT_TIMES(path, expected) \
    EXPECT_EQ(StampTest::Comparable(TimesOf(path)), StampTest::Comparable(expected)) << (path)
