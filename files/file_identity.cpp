#include "files/file_identity.h"

std::optional<TFileIdentity> IdentityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        !::GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return TFileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}
