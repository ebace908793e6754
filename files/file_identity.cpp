/*
 * Turns an open handle, or a name opened only for its attributes, into the volume serial and file
 * index that tell one file from another.
 */
#include "files/file_identity.h"

#include <winternl.h>

#include "files/open_existing.h"

namespace {

// What NtQueryInformationFile gives for FileInternalInformation, as the driver kit declares it.
struct TFileInternalInformation {
    LARGE_INTEGER indexNumber;
};

}  // namespace

std::optional<TFileIdentity> IdentityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        !::GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    // The index comes in two 32-bit halves: high 1 and low 2 give 0x100000002.
    return TFileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<std::uint64_t> FileIndexOfHandle(HANDLE handle) {
    IO_STATUS_BLOCK status;
    TFileInternalInformation info;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        !NT_SUCCESS(
            ::NtQueryInformationFile(handle, &status, &info, sizeof info, FileInternalInformation)))
        return std::nullopt;
    // The index arrives as a signed LARGE_INTEGER and is taken bit for bit as unsigned.
    return static_cast<std::uint64_t>(info.indexNumber.QuadPart);
}

std::optional<TFileIdentity> IdentityOfName(const std::string& name) {
    DWORD code = 0;
    const UniqueFileHandle file = TryOpenExisting(
        name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        FILE_FLAG_BACKUP_SEMANTICS, code);
    // IdentityOfHandle gives none for a null or INVALID_HANDLE_VALUE handle.
    return IdentityOfHandle(file.Get());
}
