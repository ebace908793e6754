/*
 * Wraps GetFullPathNameW and GetModuleFileNameW, which report a short buffer differently, and
 * hands names to PathForOpening so that long paths can be opened.
 */
#include "framework/file_names.h"

#include <windows.h>

#include "framework/long_path.h"
#include "framework/text_encoding.h"

std::wstring FullPathOf(const std::wstring& name) {
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = ::GetFullPathNameW(name.c_str(), MAX_PATH, buffer.data(), nullptr);
    // On a short buffer GetFullPathNameW returns the size it needs, terminator included; zero, its
    // failure, leaves an empty result.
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
    const std::wstring full = FullPathOf(name);
    const std::u16string path = PathForOpening(std::u16string(name.begin(), name.end()),
                                               std::u16string(full.begin(), full.end()));
    return std::wstring(path.begin(), path.end());
}

std::string OwnProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // GetModuleFileNameW returns the buffer's size when it cuts the path short, so only a
        // smaller length is complete: a 300-character path in 260 returns 260 and is asked again
        // with 520.
        if (length < path.size()) {
            path.resize(length);
            return WideToUtf8(path);
        }
        path.resize(path.size() * 2);  // cut short: ask again with room to spare
    }
}
