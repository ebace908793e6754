#pragma once
// When a photo or video was taken, as its file says it, and the failures of reading that: the
// results of the readers in this folder (photo_taken.h, name_date.h), which know no file system
// and no window.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/exceptions.h"

// A moment as the file gives it: calendar fields with no zone of their own unless utcOffsetMinutes
// or isUtc says one.
struct TTakenMoment {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    std::uint32_t fraction100ns = 0;  // 0 to 9,999,999: the part of the second
    // Minutes east of UTC (OffsetTimeOriginal's "+09:00" is 540); absent, the fields are the
    // local time of that moment, as the camera's clock showed it.
    std::optional<int> utcOffsetMinutes;
    bool isUtc = false;  // a video's creation time, kept in UTC by its format
    bool operator==(const TTakenMoment&) const = default;
};

// A file that gives no usable moment: the message says why, for the user, per file.
class ETakenMomentError : public Exception {
    using Exception::Exception;
};

inline constexpr std::string_view kNoTakenDate = "撮影日時がありません";
inline constexpr std::string_view kBadTakenDate = "撮影日時が正しくありません";

// Whether the fields name a moment that exists: month 1 to 12, a day of that month (29 February
// in leap years only), hour 0 to 23, minute and second 0 to 59.
bool IsRealCalendarMoment(int year, int month, int day, int hour, int minute, int second);

// The calendar fields of a count of seconds since 1904-01-01 00:00 UTC (as MP4 and QuickTime
// count), marked as UTC.
TTakenMoment MomentFromSeconds1904(std::uint64_t seconds);
