#pragma once
// Local wall-clock time and the UTC file times the file system keeps, in the system's time zone
// with the daylight-saving rule of each time's own year where the system knows it.
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

#include "base/exceptions.h"
#include "stamp/moment.h"

// A file time as a number: 100 ns ticks since 1601-01-01 00:00 UTC.
using FileTicks = std::int64_t;
inline constexpr FileTicks kTicksPerSecond = 10'000'000;

inline FileTicks TicksOf(const FILETIME& time) {
    return static_cast<FileTicks>(static_cast<std::uint64_t>(time.dwHighDateTime) << 32 |
                                  time.dwLowDateTime);
}
inline FILETIME FileTimeOf(FileTicks ticks) {
    const auto bits = static_cast<std::uint64_t>(ticks);
    return {static_cast<DWORD>(bits), static_cast<DWORD>(bits >> 32)};
}

// A local time that the clock skips when summer time starts (02:30 on the last Sunday of March
// in Berlin): no instant has it, so nothing can be stamped with it.
class ESkippedLocalTimeError : public Exception {
    using Exception::Exception;
};

// The zone's rules for one year: those of that year where the system keeps them for the zone,
// its current rules otherwise. (TzSpecificLocalTimeToSystemTimeEx does the same, but some
// systems that run this program lack it.)
TIME_ZONE_INFORMATION ZoneRulesOfYear(int year, const DYNAMIC_TIME_ZONE_INFORMATION& zone);

// A local time of a zone in UTC, by the rules of its own year, as the system converts it; a time
// in the hour skipped or repeated by a change is taken as the system takes it. False, with the
// system's error, when the system cannot convert it.
bool LocalTimeToUtc(const SYSTEMTIME& local, const DYNAMIC_TIME_ZONE_INFORMATION& zone,
                    SYSTEMTIME& utc);

// The system's time zone as it was when made, the rules of each year read once: a drop converts
// a time for every object, and each reading of the rules is a look into the registry.
class TLocalZone {
  public:
    // Raises Exception with the system's text when the system has no zone.
    TLocalZone();
    // As UtcOfLocalTime and LocalTimeOfUtc below.
    FileTicks UtcOf(const MomentFields& local);
    MomentFields LocalOf(FileTicks utc);

  private:
    const TIME_ZONE_INFORMATION& RulesOf(int year);
    bool WallAt(FileTicks utc, FileTicks& wall);
    [[noreturn]] void RaiseSkipped(const MomentFields& local, FileTicks wall, FileTicks earliest,
                                   FileTicks latest);

    DYNAMIC_TIME_ZONE_INFORMATION zone_;
    std::map<int, TIME_ZONE_INFORMATION> rules_;
};

// The UTC instant the system's clock shows as local (to the millisecond). A time shown twice,
// when summer time ends, is the first of the two; a time the clock skips raises
// ESkippedLocalTimeError naming the gap. Raises Exception with the system's text when the system
// has no zone or cannot convert the time.
FileTicks UtcOfLocalTime(const MomentFields& local);

// Calendar fields that are UTC already (a video's creation time), as ticks.
FileTicks TicksOfUtcFields(const MomentFields& utc);

// The local time the system's clock showed at utc, to the millisecond.
MomentFields LocalTimeOfUtc(FileTicks utc);

// "2024/03/31 02:30:00", as messages name a moment.
std::string LocalTimeText(const MomentFields& local);
