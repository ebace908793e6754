/*
 * Checks how DateInFileName reads a capture date out of a file name. Each accepted spelling must
 * give one exact local moment, and each name without a usable date must fail with kNoNameDate or
 * kBadNameDate as its list says. Reading turns either outcome into one string, so one table of
 * names and expected texts covers successes and failures alike.
 */
#include "phototime/name_date.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The moment as "YYYY-MM-DD hh:mm:ss.fffffff", or the failure's message.
std::string Reading(std::string_view name) {
    // A name date carries no zone, so every success must have no UTC offset and no UTC flag. %07u
    // prints the fraction in 100 ns units, so 0.789 s is 7,890,000 and prints as 7890000.
    try {
        const TTakenMoment m = DateInFileName(name);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%07u", m.year, m.month,
                      m.day, m.hour, m.minute, m.second, m.fraction100ns);
        EXPECT_FALSE(m.utcOffsetMinutes.has_value());
        EXPECT_FALSE(m.isUtc);
        return buffer;
    } catch (const ETakenMomentError& e) {
        return e.Message();
    }
}

TEST(NameDate, ReadsTheFormsThatPhonesCamerasAndChatProgramsWrite) {
    // Worked values from the table: PXL_..._123456789 gives 56 seconds and 789 ms, 9.41.23 PM
    // gives hour 21, 12.05.09 AM gives hour 0, and a name with only a date is read at midnight.
    const struct {
        std::string_view name, expected;
    } cases[] = {
        {"IMG_20240102_123456.jpg", "2024-01-02 12:34:56.0000000"},
        {"VID_20240102_123456.mp4", "2024-01-02 12:34:56.0000000"},
        {"20240102_123456", "2024-01-02 12:34:56.0000000"},
        {"20240102-123456.jpg", "2024-01-02 12:34:56.0000000"},
        {"20240102T123456.jpg", "2024-01-02 12:34:56.0000000"},
        {"20240102123456.jpg", "2024-01-02 12:34:56.0000000"},
        {"PXL_20240102_123456789.jpg", "2024-01-02 12:34:56.7890000"},
        {"PXL_20240102_123456789.MP.jpg", "2024-01-02 12:34:56.7890000"},
        {"2024-01-02 12.34.56.jpg", "2024-01-02 12:34:56.0000000"},
        {"2024-01-02 12-34-56.jpg", "2024-01-02 12:34:56.0000000"},
        {"2024-01-02_12:34:56", "2024-01-02 12:34:56.0000000"},
        {"2011-04-01 lake.jpg", "2011-04-01 00:00:00.0000000"},
        {"2011.04.01.jpg", "2011-04-01 00:00:00.0000000"},
        {"IMG-20240102-WA0001.jpg", "2024-01-02 00:00:00.0000000"},
        {"Screenshot_2024-01-02-12-34-56.png", "2024-01-02 12:34:56.0000000"},
        {"Screenshot_20240102-123456.png", "2024-01-02 12:34:56.0000000"},
        {"Screenshot 2024-01-02 at 12.34.56.png", "2024-01-02 12:34:56.0000000"},
        {"Screen Shot 2020-05-01 at 9.41.23 PM.png", "2020-05-01 21:41:23.0000000"},
        {"Screenshot 2023-11-05 at 12.05.09\xE2\x80\xAF"
         "AM.png",
         "2023-11-05 00:05:09.0000000"},
        {"WhatsApp Image 2024-01-02 at 12.34.56.jpeg", "2024-01-02 12:34:56.0000000"},
        {"signal-2024-01-02-123456.jpg", "2024-01-02 12:34:56.0000000"},
        {"C:\\写真\\2019\\IMG_20240229_235959.jpg", "2024-02-29 23:59:59.0000000"},
        {"旅行 2024-01-02 12.34.56.jpg", "2024-01-02 12:34:56.0000000"},
        // A time that does not match leaves the date alone, at midnight, and none of its digits.
        {"2024-01-02 12.34 note.jpg", "2024-01-02 00:00:00.0000000"},
        // The first real date wins; an impossible one before it is passed over.
        {"20241332_123456 then 2024-05-06.jpg", "2024-05-06 00:00:00.0000000"},
    };
    for (const auto& c : cases) {
        // Names the failing case in the test output, since one loop checks them all.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reading(c.name), c.expected);
    }
}

TEST(NameDate, NamesWithoutARealDateFailWithTheirReason) {
    // This first list expects kNoNameDate. It covers names with no run of digits shaped as a full
    // date, a date that stands only in a folder of the path, and dates in the years 1899 and 2200.
    for (std::string_view name :
         {"lake.jpg", "", "DSC01234.JPG", "IMG_2024010.jpg", "123456789012.jpg", "2024-1-2.jpg",
          "1234567890123456789.jpg", "C:\\2024-01-02\\lake.jpg", "18991231.jpg", "22000101.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Reading(name), kNoNameDate);
    }
    // This list expects kBadNameDate: a date-shaped run that is no real moment, such as month 13,
    // 29 February 2023, hour 24, minute 60, 13 PM or 30 February.
    for (std::string_view name :
         {"IMG_20241332_123456.jpg", "IMG_20230229_000000.jpg", "2024-01-02 24.00.00.jpg",
          "20240102_126000.jpg", "Screen Shot 2020-05-01 at 13.41.23 PM.png", "2024-02-30.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Reading(name), kBadNameDate);
    }
}

}  // namespace
