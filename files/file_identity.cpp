#include "files/file_identity.h"

#include "files/open_existing.h"

std::optional<TFileIdentity> IdentityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        !::GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return TFileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<TFileIdentity> IdentityOfName(const std::string& name) {
    DWORD code = 0;
    const UniqueFileHandle file = TryOpenExisting(
        name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        FILE_FLAG_BACKUP_SEMANTICS, code);
    return IdentityOfHandle(file.Get());
}
