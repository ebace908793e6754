/*
 * Builds the HGLOBAL that a shell drop carries: a DROPFILES header followed directly by the names.
 * Each name ends in a zero, and one more zero ends the list.
 */
#include "tests/support/wide_drop.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/gui.h"

HDROP MakeWideDrop(const std::vector<std::wstring>& names, POINT point) {
    // For the names {"a", "bc"}, this comes to 1 + 2 + 3 = 6 wide characters.
    std::size_t units = 1;  // the list ends in an empty name
    for (const std::wstring& name : names)
        units += name.size() + 1;
    // GHND zeroes the memory, so the final empty name needs no explicit write.
    HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + units * sizeof(wchar_t));
    auto* header = static_cast<DROPFILES*>(::GlobalLock(memory));
    // pFiles is an offset from the start of the header, so the names begin right after it.
    header->pFiles = sizeof(DROPFILES);
    header->pt = point;
    header->fNC = FALSE;
    header->fWide = TRUE;
    auto* p = reinterpret_cast<wchar_t*>(header + 1);
    for (const std::wstring& name : names) {
        std::memcpy(p, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
        p += name.size() + 1;
    }
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

void SendWideDrop(HWND window, const std::vector<std::wstring>& names, POINT point) {
    HDROP drop = MakeWideDrop(names, point);
    ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    EXPECT_TRUE(DropReleased(drop)) << "the drop was not finished";
}
