#include "app/started_names.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include "files/file_names.h"
#include "files/text_encoding.h"

namespace {

// A drop handle as the shell makes one: DROPFILES, then the names in UTF-16, each ended, and
// one more end.
HDROP MakeDrop(const std::vector<std::wstring>& names) {
    std::size_t units = 1;
    for (const std::wstring& name : names)
        units += name.size() + 1;
    HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + units * sizeof(wchar_t));
    if (memory == nullptr)
        return nullptr;
    auto* header = static_cast<DROPFILES*>(::GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    auto* next = reinterpret_cast<wchar_t*>(header + 1);
    for (const std::wstring& name : names) {
        std::memcpy(next, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
        next += name.size() + 1;
    }
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

}  // namespace

void PostDropOfNames(HWND target, const std::vector<std::string>& names) {
    std::vector<std::wstring> fullNames;
    for (const std::string& name : names) {
        // Named as on Varrow's own command line; names from it came from UTF-16, so they always
        // convert back.
        fullNames.push_back(NameToWide(ExactPathOfTypedName(name)).value_or(L""));
    }
    HDROP drop = MakeDrop(fullNames);
    if (drop != nullptr && !::PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0))
        ::GlobalFree(drop);
}
