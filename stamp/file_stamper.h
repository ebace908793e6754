#pragma once
// Writes the stamp moment into dropped files and folders as their creation, last-access and
// last-write time, or the ones chosen of these.
#include <windows.h>

#include <functional>
#include <string>

#include "base/exceptions.h"
#include "base/progress.h"
#include "framework/string_list.h"
#include "stamp/object_times.h"
#include "stamp/picker.h"
#include "stamp/stamp_options.h"
#include "stamp/stamp_record.h"

// The file's times as given, each null left exactly as it is. Returns 0, or the system's
// error code.
using FileTimeWriter = DWORD (*)(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                                 const FILETIME* lastWrite);
DWORD WriteFileTimes(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                     const FILETIME* lastWrite);

// The times of an opened file could not be written.
class EFileTimeError : public Exception {
    using Exception::Exception;
};

// Stamps the named files and folders with the chosen of the times that times gives each, in
// the order PlanStamp gives (with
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
void StampObjects(const TStrings& names, TObjectTimes& times, const StampOptions& options,
                  TStampRecord* record = nullptr, TProgress& progress = NoProgress(),
                  FileTimeWriter writeTimes = WriteFileTimes,
                  const StampFailureListener& onEachFailure = {});

// Composes the stamp moment from the two pickers, once, and stamps the dropped names as
// StampObjects does with the times the source gives (the pickers' moment by default).
void StampFiles(const TStrings& files, const TDateTimePicker& datePicker,
                TDateTimePicker& timePicker, FileTimeWriter writeTimes = WriteFileTimes,
                TProgress& progress = NoProgress(), const StampOptions& options = {},
                TStampRecord* record = nullptr, const TStampSource& source = {});
