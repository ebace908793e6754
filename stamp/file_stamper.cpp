#include "stamp/file_stamper.h"

#include "framework/file_stream.h"
#include "framework/system_error.h"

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

DWORD SetAllFileTimes(HANDLE file, std::uint32_t packedDate) {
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
        !::SetFileTime(file, &utc, &utc, &utc)) {
        return ::GetLastError();
    }
    return 0;
}

void StampFiles(const TStrings& files, const TDateTimePicker& datePicker,
                TDateTimePicker& timePicker, FileTimeWriter writeTimes, TProgress& progress) {
    const std::uint32_t packed = PackFileDate(ComposeStampMoment(datePicker, timePicker));
    // Checked before any file is opened, so that no drop seems to succeed while setting nothing.
    if (packed == 0) {
        throw EStampRangeError(
            "ファイルの日付に設定できるのは 1980/01/01 から 2107/12/31 までの日時です");
    }
    progress.SetTotal(files.Count());
    for (int i = 0; i < files.Count(); ++i) {
        {
            TFileStream file(files[i], fmOpenReadWrite);
            if (const DWORD code = writeTimes(file.Handle(), packed)) {
                throw EFileTimeError(FileErrorMessage(files[i], code, "の日付を設定できません"));
            }
        }
        progress.Advance(1);
    }
}
