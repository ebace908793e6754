#include "framework/topmost.h"

#include <vector>

namespace {

constexpr UINT kOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

struct OwnedSearch {
    HWND owner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOwned(HWND window, LPARAM p) {
    auto* search = reinterpret_cast<OwnedSearch*>(p);
    if (::GetWindow(window, GW_OWNER) == search->owner)
        search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> OwnedWindows(HWND owner) {
    OwnedSearch search{owner, {}};
    ::EnumThreadWindows(::GetWindowThreadProcessId(owner, nullptr), CollectOwned,
                        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

bool IsTopMost(HWND window) {
    return (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void SetTopMost(HWND window, bool topMost) {
    ::SetWindowPos(window, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kOrderOnly);
    if (!topMost || IsTopMost(window))
        return;
    // Wine keeps a window that owns others (a hidden month calendar, a closed dialog not yet
    // destroyed) behind them and out of the always-on-top band. Without owners for the moment
    // of the move, it goes where it is told.
    const std::vector<HWND> owned = OwnedWindows(window);
    for (HWND w : owned)
        ::SetWindowLongPtrW(w, GWLP_HWNDPARENT, 0);
    ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kOrderOnly);
    for (HWND w : owned)
        ::SetWindowLongPtrW(w, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(window));
}
