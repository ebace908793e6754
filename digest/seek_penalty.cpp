#include "digest/seek_penalty.h"

#include <windows.h>
#include <winioctl.h>

#include <set>

#include "files/file_names.h"
#include "files/handles.h"
#include "files/text_encoding.h"

std::wstring VolumeMountPointOf(const std::wstring& path) {
    std::wstring mountPoint(path.size() + 2, L'\0');
    if (!::GetVolumePathNameW(path.c_str(), mountPoint.data(),
                              static_cast<DWORD>(mountPoint.size()))) {
        return {};
    }
    mountPoint.resize(std::char_traits<wchar_t>::length(mountPoint.c_str()));
    return mountPoint;
}

bool MountPointHasSeekPenalty(const std::wstring& mountPoint) {
    // "\\?\Volume{...}\" without its last backslash names the volume itself.
    wchar_t volume[MAX_PATH];
    if (mountPoint.empty() ||
        !::GetVolumeNameForVolumeMountPointW(mountPoint.c_str(), volume, MAX_PATH))
        return false;
    std::wstring device = volume;
    if (!device.empty() && device.back() == L'\\')
        device.pop_back();
    // No access asked for: a property query needs none, and any user may make it.
    const UniqueFileHandle handle(::CreateFileW(
        device.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!handle)
        return false;
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceSeekPenaltyProperty;
    query.QueryType = PropertyStandardQuery;
    DEVICE_SEEK_PENALTY_DESCRIPTOR answer{};
    DWORD got = 0;
    if (!::DeviceIoControl(handle.Get(), IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query,
                           &answer, sizeof answer, &got, nullptr) ||
        got < sizeof answer) {
        return false;
    }
    return answer.IncursSeekPenalty != FALSE;
}

bool VolumeHasSeekPenalty(const std::wstring& path) {
    return MountPointHasSeekPenalty(VolumeMountPointOf(path));
}

bool AnyOnASeekingDisk(const std::vector<std::string>& names,
                       const std::function<bool()>& keepAsking, const TVolumeQuestions& ask) {
    std::set<std::string> folders;
    std::set<std::wstring> volumes;
    for (const std::string& name : names) {
        if (keepAsking && !keepAsking())
            return false;
        // The folder with its last separator ("C:\", "C:\d\"); never the file itself, which a
        // worker may be holding open with no sharing meanwhile. A drop's names mostly share one
        // folder, which is looked up once.
        const std::size_t end = name.find_last_of("\\/");
        const std::string folder = end == std::string::npos ? "." : name.substr(0, end + 1);
        if (!folders.insert(folder).second)
            continue;
        const std::optional<std::wstring> wide = NameToWide(folder);
        if (!wide)
            continue;
        const std::wstring mountPoint = ask.mountPointOf(OpenablePath(*wide));
        if (!mountPoint.empty() && volumes.insert(mountPoint).second && ask.seeks(mountPoint))
            return true;
    }
    return false;
}
