#include "stamp/local_time.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "files/system_error.h"

namespace {

constexpr FileTicks kTicksPerMinute = 60 * kTicksPerSecond;

DYNAMIC_TIME_ZONE_INFORMATION SystemZone() {
    DYNAMIC_TIME_ZONE_INFORMATION zone;
    if (::GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) {
        const DWORD code = ::GetLastError();
        throw Exception("タイムゾーンを読み込めません: " + SystemErrorText(code));
    }
    return zone;
}

SYSTEMTIME SystemTimeOf(const MomentFields& f) {
    SYSTEMTIME t = {};
    t.wYear = static_cast<WORD>(f.year);
    t.wMonth = static_cast<WORD>(f.month);
    t.wDay = static_cast<WORD>(f.day);
    t.wHour = static_cast<WORD>(f.hour);
    t.wMinute = static_cast<WORD>(f.minute);
    t.wSecond = static_cast<WORD>(f.second);
    t.wMilliseconds = static_cast<WORD>(f.millisecond);
    return t;
}

MomentFields FieldsOf(const SYSTEMTIME& t) {
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

[[noreturn]] void RaiseUnconvertible(const MomentFields& local) {
    const DWORD code = ::GetLastError();
    throw Exception(LocalTimeText(local) + " を UTC に変換できません: " + SystemErrorText(code));
}

// The clock's time as a count of ticks, as if it were UTC: wall-clock arithmetic.
FileTicks WallTicks(const MomentFields& f) {
    const SYSTEMTIME t = SystemTimeOf(f);
    FILETIME ticks;
    if (!::SystemTimeToFileTime(&t, &ticks))
        RaiseUnconvertible(f);
    return TicksOf(ticks);
}

std::string ClockText(FileTicks wall) {
    const FILETIME t = FileTimeOf(wall);
    SYSTEMTIME parts = {};
    ::FileTimeToSystemTime(&t, &parts);
    char text[8];
    std::snprintf(text, sizeof text, "%02u:%02u", parts.wHour, parts.wMinute);
    return text;
}

}  // namespace

TIME_ZONE_INFORMATION ZoneRulesOfYear(int year, const DYNAMIC_TIME_ZONE_INFORMATION& zone) {
    TIME_ZONE_INFORMATION rules = {};
    if (!::GetTimeZoneInformationForYear(
            static_cast<USHORT>(year), const_cast<DYNAMIC_TIME_ZONE_INFORMATION*>(&zone), &rules)) {
        rules.Bias = zone.Bias;
        rules.StandardDate = zone.StandardDate;
        rules.StandardBias = zone.StandardBias;
        rules.DaylightDate = zone.DaylightDate;
        rules.DaylightBias = zone.DaylightBias;
    }
    return rules;
}

bool LocalTimeToUtc(const SYSTEMTIME& local, const DYNAMIC_TIME_ZONE_INFORMATION& zone,
                    SYSTEMTIME& utc) {
    TIME_ZONE_INFORMATION rules = ZoneRulesOfYear(local.wYear, zone);
    return ::TzSpecificLocalTimeToSystemTime(&rules, &local, &utc);
}

TLocalZone::TLocalZone() : zone_(SystemZone()) {}

const TIME_ZONE_INFORMATION& TLocalZone::RulesOf(int year) {
    auto found = rules_.find(year);
    if (found == rules_.end())
        found = rules_.emplace(year, ZoneRulesOfYear(year, zone_)).first;
    return found->second;
}

bool TLocalZone::WallAt(FileTicks utc, FileTicks& wall) {
    const FILETIME utcTime = FileTimeOf(utc);
    SYSTEMTIME utcParts, localParts;
    if (!::FileTimeToSystemTime(&utcTime, &utcParts))
        return false;
    TIME_ZONE_INFORMATION rules = RulesOf(utcParts.wYear);
    FILETIME local;
    if (!::SystemTimeToTzSpecificLocalTime(&rules, &utcParts, &localParts) ||
        !::SystemTimeToFileTime(&localParts, &local)) {
        return false;
    }
    wall = TicksOf(local);
    return true;
}

// The skipped hour around wall, found between the instants the clock would show it by the
// offset before the change (earliest) and after it (latest): the change is the first instant
// whose offset is no longer the earlier one.
void TLocalZone::RaiseSkipped(const MomentFields& local, FileTicks wall, FileTicks earliest,
                              FileTicks latest) {
    const FileTicks offsetBefore = wall - latest;
    FileTicks low = earliest, high = latest;
    while (high - low > kTicksPerSecond) {
        const FileTicks middle = low + (high - low) / 2;
        FileTicks shown;
        if (WallAt(middle, shown) && shown - middle == offsetBefore)
            low = middle;
        else
            high = middle;
    }
    // Clocks change on a whole minute; the system's own conversion may tell the change a part
    // of a second early.
    const FileTicks change = (high + kTicksPerMinute / 2) / kTicksPerMinute * kTicksPerMinute;
    const FileTicks gapStart = change + offsetBefore, gapEnd = change + (wall - earliest);
    throw ESkippedLocalTimeError(LocalTimeText(local) + " は時計が " + ClockText(gapStart) +
                                 " から " + ClockText(gapEnd) +
                                 " へ進められて存在しない時刻です (夏時間の始まり)");
}

FileTicks TLocalZone::UtcOf(const MomentFields& local) {
    const TIME_ZONE_INFORMATION rules = RulesOf(local.year);
    const FileTicks wall = WallTicks(local);
    // Each offset the zone has that year, summer's first: an instant is the local time's when
    // the clock shows it there. Two such instants make the repeated hour, whose first is taken;
    // none, the skipped one.
    std::vector<FileTicks> candidates;
    if (rules.DaylightDate.wMonth != 0)
        candidates.push_back(wall + (rules.Bias + rules.DaylightBias) * kTicksPerMinute);
    candidates.push_back(wall + (rules.Bias + rules.StandardBias) * kTicksPerMinute);
    bool converted = false;
    for (const FileTicks utc : candidates) {
        FileTicks shown;
        if (!WallAt(utc, shown))
            continue;
        converted = true;
        if (shown == wall)
            return utc;
    }
    if (!converted)
        RaiseUnconvertible(local);
    if (candidates.size() == 2 && candidates[0] != candidates[1]) {
        RaiseSkipped(local, wall, std::min(candidates[0], candidates[1]),
                     std::max(candidates[0], candidates[1]));
    }
    // A zone whose one offset does not give the time back: take the system's own conversion.
    const SYSTEMTIME localParts = SystemTimeOf(local);
    SYSTEMTIME utcParts;
    FILETIME utc;
    if (!LocalTimeToUtc(localParts, zone_, utcParts) || !::SystemTimeToFileTime(&utcParts, &utc))
        RaiseUnconvertible(local);
    return TicksOf(utc);
}

MomentFields TLocalZone::LocalOf(FileTicks utc) {
    FileTicks wall;
    if (!WallAt(utc, wall)) {
        const DWORD code = ::GetLastError();
        throw Exception("UTC の時刻を地方時に変換できません: " + SystemErrorText(code));
    }
    const FILETIME t = FileTimeOf(wall);
    SYSTEMTIME parts;
    ::FileTimeToSystemTime(&t, &parts);
    return FieldsOf(parts);
}

FileTicks UtcOfLocalTime(const MomentFields& local) {
    return TLocalZone().UtcOf(local);
}

FileTicks TicksOfUtcFields(const MomentFields& utc) {
    return WallTicks(utc);
}

MomentFields LocalTimeOfUtc(FileTicks utc) {
    return TLocalZone().LocalOf(utc);
}

std::string LocalTimeText(const MomentFields& local) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.year, local.month,
                  local.day, local.hour, local.minute, local.second);
    return text;
}
