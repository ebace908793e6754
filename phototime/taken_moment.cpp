#include "phototime/taken_moment.h"

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool IsRealCalendarMoment(int year, int month, int day, int hour, int minute, int second) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 59;
}

TTakenMoment MomentFromSeconds1904(std::uint64_t seconds) {
    // Days to a civil date by eras of 400 years (146,097 days), counted from 0000-03-01 so
    // that a leap day ends its year. 1904-01-01 is day 695,361 of that count; a count of
    // seconds from a 64-bit field gives at most about 2.1e14 days, far inside int64.
    const std::int64_t days = static_cast<std::int64_t>(seconds / 86400) + 695'361;
    const auto secondOfDay = static_cast<int>(seconds % 86400);
    const std::int64_t era = days / 146'097;
    const std::int64_t dayOfEra = days - era * 146'097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const std::int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    TTakenMoment moment;
    // A year past 9999 is no camera's: it stays out of the int fields as a year no check passes.
    moment.year = year > 9999 ? 10'000 : static_cast<int>(year);
    moment.month = static_cast<int>(month);
    moment.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    moment.hour = secondOfDay / 3600;
    moment.minute = secondOfDay / 60 % 60;
    moment.second = secondOfDay % 60;
    moment.isUtc = true;
    return moment;
}
