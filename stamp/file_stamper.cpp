#include "stamp/file_stamper.h"

#include <utility>

#include "framework/system_error.h"
#include "stamp/stamp_plan.h"

bool LocalTimeToUtc(const SYSTEMTIME& local, const DYNAMIC_TIME_ZONE_INFORMATION& zone,
                    SYSTEMTIME& utc) {
    // The rule of the local time's own year, where the system keeps one for the zone; the
    // zone's current rule otherwise. (TzSpecificLocalTimeToSystemTimeEx does the same, but some
    // systems that run this program lack it.)
    TIME_ZONE_INFORMATION yearZone = {};
    if (!::GetTimeZoneInformationForYear(
            local.wYear, const_cast<DYNAMIC_TIME_ZONE_INFORMATION*>(&zone), &yearZone)) {
        yearZone.Bias = zone.Bias;
        yearZone.StandardDate = zone.StandardDate;
        yearZone.StandardBias = zone.StandardBias;
        yearZone.DaylightDate = zone.DaylightDate;
        yearZone.DaylightBias = zone.DaylightBias;
    }
    return ::TzSpecificLocalTimeToSystemTime(&yearZone, &local, &utc);
}

DWORD SetAllFileTimes(HANDLE file, std::uint32_t packedDate, StampTimes times) {
    // Some implementations of DosDateTimeToFileTime accept a day 0 or a month 13 and yield a
    // time nobody asked for; such a value sets nothing.
    if (!IsValidPackedFileDate(packedDate))
        return ERROR_INVALID_PARAMETER;
    DYNAMIC_TIME_ZONE_INFORMATION zone;
    if (::GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID)
        return ::GetLastError();
    FILETIME local, utc;
    SYSTEMTIME localParts, utcParts;
    if (!::DosDateTimeToFileTime(HIWORD(packedDate), LOWORD(packedDate), &local) ||
        !::FileTimeToSystemTime(&local, &localParts) ||
        !LocalTimeToUtc(localParts, zone, utcParts) || !::SystemTimeToFileTime(&utcParts, &utc) ||
        // A time given as null is left exactly as it is.
        !::SetFileTime(file, times.creation ? &utc : nullptr, times.lastAccess ? &utc : nullptr,
                       times.lastWrite ? &utc : nullptr)) {
        return ::GetLastError();
    }
    return 0;
}

namespace {

EFileTimeError TimesUnreadable(const StampItem& item, DWORD code = ::GetLastError()) {
    return EFileTimeError(FileErrorMessage(item.name, code, "の日付を読み込めません"));
}

}  // namespace

std::uint32_t PackStampMoment(Moment moment) {
    const std::uint32_t packed = PackFileDate(moment);
    if (packed == 0) {
        throw EStampRangeError(
            "ファイルの日付に設定できるのは 1980/01/01 から 2107/12/31 までの日時です");
    }
    return packed;
}

void StampObjects(const TStrings& names, std::uint32_t packedDate, const StampOptions& options,
                  TStampRecord* record, TProgress& progress, FileTimeWriter writeTimes) {
    const std::vector<StampItem> plan = PlanStamp(names, options.folderContents, progress);
    progress.SetTotal(static_cast<std::int64_t>(plan.size()));
    bool recordStarted = false;
    for (const StampItem& item : plan) {
        if (const UniqueFileHandle file = OpenForStamping(item)) {
            StampedObject stamped{item, options.times, {}, {}, {}};
            if (record != nullptr) {
                stamped.identity = IdentityOfHandle(file.Get());
                if (!ReadStampedTimes(file.Get(), stamped.before))
                    throw TimesUnreadable(item);
                if (!std::exchange(recordStarted, true))
                    record->Clear();
            }
            const DWORD code = writeTimes(file.Get(), packedDate, options.times);
            if (record != nullptr) {
                // As the file system keeps them (a FAT volume rounds), so that undo can tell
                // whether anything changed them since. Unread, they stay the times before, and
                // undo leaves the object alone.
                const bool readBack = ReadStampedTimes(file.Get(), stamped.after);
                const DWORD readError = ::GetLastError();
                if (!readBack)
                    stamped.after = stamped.before;
                record->Add(std::move(stamped));
                if (!readBack)
                    throw TimesUnreadable(item, readError);
            }
            if (code != 0)
                throw EFileTimeError(FileErrorMessage(item.name, code, "の日付を設定できません"));
        }
        progress.Advance(1);
    }
}

void StampFiles(const TStrings& files, const TDateTimePicker& datePicker,
                TDateTimePicker& timePicker, FileTimeWriter writeTimes, TProgress& progress,
                const StampOptions& options, TStampRecord* record) {
    const std::uint32_t packed = PackStampMoment(ComposeStampMoment(datePicker, timePicker));
    StampObjects(files, packed, options, record, progress, writeTimes);
}
