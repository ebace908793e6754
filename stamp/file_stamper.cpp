#include "stamp/file_stamper.h"

#include <utility>

#include "framework/system_error.h"
#include "stamp/stamp_plan.h"

DWORD SetAllFileTimes(HANDLE file, std::uint32_t packedDate, StampTimes times) {
    // Some implementations of DosDateTimeToFileTime accept a day 0 or a month 13 and yield a
    // time nobody asked for; such a value sets nothing.
    if (!IsValidPackedFileDate(packedDate))
        return ERROR_INVALID_PARAMETER;
    FILETIME local, utc;
    SYSTEMTIME localParts, utcParts;
    if (!::DosDateTimeToFileTime(HIWORD(packedDate), LOWORD(packedDate), &local) ||
        !::FileTimeToSystemTime(&local, &localParts) ||
        !::TzSpecificLocalTimeToSystemTime(nullptr, &localParts, &utcParts) ||
        !::SystemTimeToFileTime(&utcParts, &utc) ||
        // A time given as null is left exactly as it is.
        !::SetFileTime(file, times.creation ? &utc : nullptr, times.lastAccess ? &utc : nullptr,
                       times.lastWrite ? &utc : nullptr)) {
        return ::GetLastError();
    }
    return 0;
}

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
            if (record != nullptr) {
                StampedObject before{item, {}, {}, {}};
                if (!::GetFileTime(file.Get(), &before.creation, &before.lastAccess,
                                   &before.lastWrite)) {
                    throw EFileTimeError(
                        FileErrorMessage(item.name, ::GetLastError(), "の日付を読み込めません"));
                }
                if (!std::exchange(recordStarted, true))
                    record->Clear();
                record->Add(std::move(before));
            }
            if (const DWORD code = writeTimes(file.Get(), packedDate, options.times)) {
                throw EFileTimeError(FileErrorMessage(item.name, code, "の日付を設定できません"));
            }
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
