#pragma once
// Writes the stamp moment into dropped files as their creation, last-access and last-write time.
#include <windows.h>

#include <cstdint>

#include "framework/exceptions.h"
#include "framework/progress.h"
#include "framework/string_list.h"
#include "stamp/picker.h"

// The stamp moment lies outside what a packed file date can hold.
class EStampRangeError : public Exception {
    using Exception::Exception;
};

// The times of an opened file could not be written.
class EFileTimeError : public Exception {
    using Exception::Exception;
};

// Sets all three times of an open file to a packed local date. The local time is turned into
// UTC with the offset that applies at that date itself in the system's time zone, daylight saving
// included (below). Returns 0, or the system's error code of the step that failed.
DWORD SetAllFileTimes(HANDLE file, std::uint32_t packedDate);

// A local time of a zone in UTC, by the daylight-saving rule of the local time's own year where
// the system knows it (rules have moved: the United States' in 2007, for one). A time in the hour
// skipped or repeated by a change is taken as the system's conversion takes it. False, with the
// system's error, when the system cannot convert it.
bool LocalTimeToUtc(const SYSTEMTIME& local, const DYNAMIC_TIME_ZONE_INFORMATION& zone,
                    SYSTEMTIME& utc);

using FileTimeWriter = DWORD (*)(HANDLE file, std::uint32_t packedDate);

// Composes the stamp moment from the two pickers, once, and stamps the files in list order. Stops
// with an error at the first file that cannot be opened for reading and writing or whose times
// cannot be set; files before it keep their new times. The progress counts files, each closed
// before it is counted, so a stop raised by progress leaves every file stamped or untouched.
void StampFiles(const TStrings& files, const TDateTimePicker& datePicker,
                TDateTimePicker& timePicker, FileTimeWriter writeTimes = SetAllFileTimes,
                TProgress& progress = NoProgress());
