/*
 * Makes links for tests by trying Windows calls first and, where they fail or leave no link,
 * running Unix ln, rm or chmod through entry points looked up by name in Wine's system libraries.
 * Each maker checks the name afterwards instead of trusting the call's result, and the folder and
 * file makers return a description of what they made. MakeJunction writes a mount-point reparse
 * buffer by hand, and RunUnix converts only each name's folder part, so the last component need
 * not exist yet.
 */
#include "tests/support/links.h"

#include <winioctl.h>

#include <cstring>
#include <vector>

#include "files/text_encoding.h"
#include "tests/support/temp_dir.h"

namespace {

using UnixSpawn = long(__cdecl*)(char* const argv[], int wait);
using UnixFileName = char*(__stdcall*)(const wchar_t* dosName);

// A mount-point reparse point on an empty folder, as "mklink /j" makes it.
bool MakeJunction(const std::string& link, const std::string& target) {
    // A junction is a reparse point on an empty folder, so the folder must be created first.
    if (!::CreateDirectoryW(SystemPath(link).c_str(), nullptr))
        return false;
    HANDLE folder =
        ::CreateFileW(SystemPath(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    const std::wstring substitute = L"\\??\\" + Utf8ToWide(target), print = Utf8ToWide(target);
    const auto substituteBytes = static_cast<WORD>(substitute.size() * 2),
               printBytes = static_cast<WORD>(print.size() * 2);
    // Tag, data length, reserved, then the mount point's four offsets and its two names.
    std::vector<BYTE> buffer(8 + 8 + substituteBytes + 2 + printBytes + 2);
    const WORD names[] = {0, substituteBytes, static_cast<WORD>(substituteBytes + 2), printBytes};
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(buffer.data(), &tag, 4);
    // The data length leaves out the eight bytes of tag, length and reserved, so it is 36 in that
    // example.
    const auto dataLength = static_cast<WORD>(buffer.size() - 8);
    std::memcpy(buffer.data() + 4, &dataLength, 2);
    std::memcpy(buffer.data() + 8, names, 8);
    std::memcpy(buffer.data() + 16, substitute.data(), substituteBytes);
    std::memcpy(buffer.data() + 16 + substituteBytes + 2, print.data(), printBytes);
    DWORD returned = 0;
    const bool made =
        folder != INVALID_HANDLE_VALUE &&
        ::DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, buffer.data(),
                          static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
    if (folder != INVALID_HANDLE_VALUE)
        ::CloseHandle(folder);
    // The empty folder goes again so that the caller's next way of making the link finds the name
    // free.
    if (!made)
        ::RemoveDirectoryW(SystemPath(link).c_str());
    // The name must now carry the reparse attribute, beyond the call's success.
    return made && IsLinkNow(link);
}

// Runs a Unix program through Wine, with Windows names turned into Unix ones; false where this
// is no Wine or a name has no Unix form.
bool RunUnix(const char* program, const char* option, const std::vector<std::string>& names) {
    // Where either name is not exported, as outside Wine, nothing runs and the result is false.
    const auto spawn = reinterpret_cast<UnixSpawn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
    const auto unixName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (spawn == nullptr || unixName == nullptr)
        return false;
    std::vector<std::string> args = {program};
    if (*option != '\0')
        args.push_back(option);
    for (const std::string& name : names) {
        // A name that does not exist yet: its folder's Unix name and its own.
        const std::size_t slash = name.rfind('\\');
        // Only the folder part is converted, since the name itself may not exist yet.
        char* folder = unixName(Utf8ToWide(name.substr(0, slash)).c_str());
        if (folder == nullptr)
            return false;
        args.push_back(std::string(folder) + "/" + name.substr(slash + 1));
        ::HeapFree(::GetProcessHeap(), 0, folder);
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return spawn(argv.data(), 1) == 0;
}

}  // namespace

bool IsLinkNow(const std::string& link) {
    const DWORD attributes = ::GetFileAttributesW(SystemPath(link).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Tried in order: symbolic link, junction, Unix link; each is accepted only once the name is a
// reparse point.
const char* MakeFolderLink(const std::string& link, const std::string& target) {
    if (::CreateSymbolicLinkW(
            SystemPath(link).c_str(), SystemPath(target).c_str(),
            SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        IsLinkNow(link)) {
        return "a symbolic link (CreateSymbolicLinkW)";
    }
    if (MakeJunction(link, target))
        return "a junction (FSCTL_SET_REPARSE_POINT)";
    if (RunUnix("/bin/ln", "-s", {target, link}) && IsLinkNow(link))
        return "a Unix symbolic link, shown by Wine as a folder reparse point";
    return nullptr;
}

// Wine removes a Unix symbolic link to a folder neither as a folder nor as a file.
void RemoveFolderLink(const std::string& link) {
    if (!::RemoveDirectoryW(SystemPath(link).c_str()))
        RunUnix("/bin/rm", "-f", {link});
}

const char* MakeFileLink(const std::string& link, const std::string& target) {
    if (::CreateSymbolicLinkW(SystemPath(link).c_str(), SystemPath(target).c_str(),
                              SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        IsLinkNow(link)) {
        return "a symbolic link (CreateSymbolicLinkW)";
    }
    // Here the only check after ln is that the name now exists.
    if (RunUnix("/bin/ln", "-s", {target, link}) &&
        ::GetFileAttributesW(SystemPath(link).c_str()) != INVALID_FILE_ATTRIBUTES)
        return "a Unix symbolic link";
    return nullptr;
}

bool MakeHardLink(const std::string& link, const std::string& target) {
    return ::CreateHardLinkW(SystemPath(link).c_str(), SystemPath(target).c_str(), nullptr) ||
           RunUnix("/bin/ln", "", {target, link});
}

// Only the Unix side is tried, so outside Wine this returns false.
bool SetFolderListable(const std::string& folder, bool listable) {
    return RunUnix("/bin/chmod", listable ? "700" : "000", {folder});
}
