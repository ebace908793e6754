#pragma once
// Writes the stamp moment into dropped files and folders as their creation, last-access and
// last-write time, or the ones chosen of these.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "base/exceptions.h"
#include "base/progress.h"
#include "framework/string_list.h"
#include "stamp/picker.h"
#include "stamp/stamp_options.h"
#include "stamp/stamp_record.h"

// The stamp moment lies outside what a packed file date can hold.
class EStampRangeError : public Exception {
    using Exception::Exception;
};

// The times of an opened file could not be written.
class EFileTimeError : public Exception {
    using Exception::Exception;
};

// Sets the chosen times of an open file to a packed local date; the others stay exactly as they
// were. The local time is turned into UTC with the offset that applies at that date itself in the
// system's time zone, daylight saving included (below). Returns 0, or the system's error code of
// the step that failed.
DWORD SetAllFileTimes(HANDLE file, std::uint32_t packedDate, StampTimes times = {});

// A local time of a zone in UTC, by the daylight-saving rule of the local time's own year where
// the system knows it (rules have moved: the United States' in 2007, for one). A time in the hour
// skipped or repeated by a change is taken as the system's conversion takes it. False, with the
// system's error, when the system cannot convert it.
bool LocalTimeToUtc(const SYSTEMTIME& local, const DYNAMIC_TIME_ZONE_INFORMATION& zone,
                    SYSTEMTIME& utc);

using FileTimeWriter = DWORD (*)(HANDLE file, std::uint32_t packedDate, StampTimes times);

// The packed local date of a stamp moment. Raises EStampRangeError for a moment outside the
// years 1980 to 2107, so that no drop seems to succeed while setting nothing.
std::uint32_t PackStampMoment(Moment moment);

// Stamps the named files and folders with one packed date, in the order PlanStamp gives (with
// options.folderContents, everything inside a dropped folder, the folder last). Stops with an
// error at the first object that cannot be opened or whose times cannot be read or set; objects
// before it keep their new times. With a record, each object's times are read from the open
// handle just before it changes and just after, and kept there with the times chosen and the
// file's identity, also for an object whose times could not be set; the record is emptied when
// the first object is about to change, so a drop that changes nothing leaves the last one's
// record as it was. The progress counts objects, each closed before it is counted, so a stop
// raised by progress leaves every object stamped or untouched, and recorded if stamped. With
// options.goOnPastFailures every dropped name is tried instead: what fails (a folder that cannot
// be walked counts as one) is passed over, each failure's message goes to onEachFailure (when
// given) as it happens, and at the end, or at a stop with failures before it, EFailuresError
// names the first failure and counts them all.
using StampFailureListener = std::function<void(const std::string& message)>;
void StampObjects(const TStrings& names, std::uint32_t packedDate, const StampOptions& options,
                  TStampRecord* record = nullptr, TProgress& progress = NoProgress(),
                  FileTimeWriter writeTimes = SetAllFileTimes,
                  const StampFailureListener& onEachFailure = {});

// Composes the stamp moment from the two pickers, once, and stamps the dropped names with it
// as StampObjects does.
void StampFiles(const TStrings& files, const TDateTimePicker& datePicker,
                TDateTimePicker& timePicker, FileTimeWriter writeTimes = SetAllFileTimes,
                TProgress& progress = NoProgress(), const StampOptions& options = {},
                TStampRecord* record = nullptr);
