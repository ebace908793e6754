/*
 * Bridges Win32's name calls and the path rules that work in UTF-16 units: a name is copied into
 * char16_t, handed with SystemFullPath to PathForOpening, PathForMessages or TypedNameFullPath,
 * and copied back. Calls that fill a buffer retry with the size the system reports until the
 * result fits.
 */
#include "files/file_names.h"

#include <windows.h>

#include "files/long_path.h"
#include "files/text_encoding.h"

namespace {

std::u16string Units(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}

std::wstring Wide(std::u16string_view units) {
    return std::wstring(units.begin(), units.end());
}

std::u16string SystemFullPath(std::u16string_view name) {
    return Units(FullPathOf(Wide(name)));
}

}  // namespace

std::wstring FullPathOf(const std::wstring& name) {
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = ::GetFullPathNameW(name.c_str(), MAX_PATH, buffer.data(), nullptr);
    // A result that fits returns its length without the end NUL, one that does not the size it
    // needs with it; so MAX_PATH or more means a short buffer, and 0, a failure, leaves the path
    // empty.
    if (length >= MAX_PATH) {
        // The size the system asked for, its end included.
        buffer.assign(length, L'\0');
        length = ::GetFullPathNameW(name.c_str(), length, buffer.data(), nullptr);
        if (length >= buffer.size())
            length = 0;
    }
    buffer.resize(length);
    return buffer;
}

std::wstring OpenablePath(const std::wstring& name) {
    return Wide(PathForOpening(Units(name), SystemFullPath));
}

std::wstring ShownPath(const std::wstring& name) {
    return Wide(PathForMessages(Units(name), SystemFullPath));
}

std::string CurrentFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
        if (length < folder.size()) {
            folder.resize(length);
            return WideToUtf8(folder);
        }
        folder.resize(length);  // the size asked for, its end included
    }
}

bool NameListsBefore(const std::wstring& a, const std::wstring& b) {
    const int order = ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                             static_cast<int>(b.size()), TRUE);
    // Ordinal, ignoring case; a tie is broken by code units, so A.txt lists before a.txt.
    return order == CSTR_EQUAL ? a < b : order == CSTR_LESS_THAN;
}

std::string ExactPathOfTypedName(const std::string& name) {
    const std::optional<std::wstring> wide = NameToWide(name);
    if (!wide)
        return name;
    return WideToUtf8(Wide(TypedNameFullPath(Units(*wide), SystemFullPath)));
}

std::string OwnProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // GetModuleFileNameW returns the buffer's whole size when it cuts the path, so only a
        // shorter length is the full path; sizes run 260, 520, 1040 and on.
        if (length < path.size()) {
            path.resize(length);
            return WideToUtf8(path);
        }
        path.resize(path.size() * 2);  // cut short: ask again with room to spare
    }
}
