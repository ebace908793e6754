#pragma once
// The times each object of a stamp drop is given, by the drop's 日時の決め方: one moment for
// all (the pickers', a reference file's), or each object's own (its times shifted, when its
// photo was taken, the date in its name).
#include <windows.h>

#include <memory>

#include "base/exceptions.h"
#include "stamp/local_time.h"
#include "stamp/moment.h"
#include "stamp/stamp_item.h"
#include "stamp/stamp_options.h"
#include "stamp/stamp_record.h"
#include "stamp/stamp_source.h"

// The stamp moment lies outside what a file date can be set to here.
class EStampRangeError : public Exception {
    using Exception::Exception;
};

// An object the source gives no times: the message names it and says why.
class EObjectTimesError : public Exception {
    using Exception::Exception;
};

struct TNewTimes {
    FileTicks creation = 0, lastAccess = 0, lastWrite = 0;
    bool operator==(const TNewTimes&) const = default;
};

class TObjectTimes {
  public:
    virtual ~TObjectTimes() = default;
    // Whether TimesFor needs the object's present times; the stamper reads them once, for this
    // and for the undo record alike.
    virtual bool UsesPresentTimes() const { return false; }
    // The times for item, opened as file (a file for reading its contents, a folder or link for
    // its attributes), whose present times are present where UsesPresentTimes or a record asked
    // for them. Of these only the chosen ones are set. Raises EObjectTimesError, or an
    // Exception naming the file when it cannot be read.
    virtual TNewTimes TimesFor(const StampItem& item, HANDLE file, const StampedTimes& present) = 0;
    // The object now bears times: a folder whose contents are stamped by a date of their own
    // gets the latest given to anything inside it, so that it sorts with them.
    virtual void Given(const StampItem& item, const TNewTimes& times) {
        (void)item;
        (void)times;
    }
};

// The years a stamp may set, by the local date: a packed file date's, which every file system
// can keep.
inline constexpr int kFirstStampYear = 1980, kLastStampYear = 2107;
inline constexpr char kStampYearsText[] =
    "ファイルの日付に設定できるのは 1980/01/01 から 2107/12/31 までの日時です";

// The pickers' moment as a file time: its second cut to an even one (the rule of packed file
// dates, this program's since the start) unless exactSeconds, its milliseconds dropped. Raises
// EStampRangeError outside the years, ESkippedLocalTimeError for a time the clock skips.
FileTicks StampMomentTicks(Moment moment, bool exactSeconds = false);

// What gives the objects of a drop their times. Whatever no object could be given is raised
// here, before any file is opened: the pickers' moment refused (StampMomentTicks), a reference
// file that cannot be read, or whose chosen times lie outside the years.
std::unique_ptr<TObjectTimes> ObjectTimesFor(const TStampSource& source, Moment pickersMoment,
                                             const StampOptions& options);
