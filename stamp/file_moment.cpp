#include "stamp/file_moment.h"

#include <windows.h>

#include "files/open_existing.h"
#include "files/system_error.h"
#include "stamp/file_stamper.h"

namespace {

using SystemToLocalEx = BOOL(WINAPI*)(const DYNAMIC_TIME_ZONE_INFORMATION*, const SYSTEMTIME*,
                                      SYSTEMTIME*);

// With the zone's rules of the year in question, where the system has them (the Ex function);
// otherwise with its current rules, which still tell summer from winter. Looked up at run time:
// older systems, and Wine, lack the export.
bool UtcToLocal(const SYSTEMTIME& utc, SYSTEMTIME& local) {
    static const auto toLocalEx =
        reinterpret_cast<SystemToLocalEx>(reinterpret_cast<void*>(::GetProcAddress(
            ::GetModuleHandleW(L"kernel32.dll"), "SystemTimeToTzSpecificLocalTimeEx")));
    DYNAMIC_TIME_ZONE_INFORMATION zone;
    if (toLocalEx != nullptr && ::GetDynamicTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID &&
        toLocalEx(&zone, &utc, &local)) {
        return true;
    }
    return ::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
}

}  // namespace

Moment LastWriteMomentOf(const std::string& name) {
    // Only the attributes are read, so a file another program has open is no obstacle.
    const UniqueFileHandle file = OpenExisting(
        name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        FILE_FLAG_BACKUP_SEMANTICS);
    FILETIME written;
    SYSTEMTIME utc, local;
    if (!::GetFileTime(file.Get(), nullptr, nullptr, &written) ||
        !::FileTimeToSystemTime(&written, &utc) || !UtcToLocal(utc, local)) {
        throw EFileTimeError(FileErrorMessage(name, ::GetLastError(), "の日付を読み込めません"));
    }
    return MomentFromFields({local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
                             local.wSecond, local.wMilliseconds});
}
