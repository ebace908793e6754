/*
 * The constructor records the active window and focus, then disables the thread's visible enabled
 * top-level windows except modal. The destructor re-enables those that still exist, then restores
 * top-most order, activation and focus.
 */
#include "framework/modal_scope.h"

#include <algorithm>

#include "framework/application.h"

namespace {

BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM list) {
    // Windows already disabled or hidden are left out, so the destructor never enables one that
    // something else disabled.
    if (::IsWindowVisible(window) && ::IsWindowEnabled(window))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

}  // namespace

TModalScope::TModalScope(HWND modal) : active_(::GetActiveWindow()), focus_(::GetFocus()) {
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectEnabledWindow,
                        reinterpret_cast<LPARAM>(&disabled_));
    // A nullptr modal matches no window, so nothing is spared.
    std::erase(disabled_, modal);
    for (HWND window : disabled_)
        ::EnableWindow(window, FALSE);
    Application->NormalizeTopMosts();
}

TModalScope::~TModalScope() {
    // Enabled before the main form is put back on top and the active window is given back.
    for (HWND window : disabled_) {
        if (::IsWindow(window))
            ::EnableWindow(window, TRUE);
    }
    Application->RestoreTopMosts();
    if (active_ != nullptr && ::IsWindow(active_))
        ::SetActiveWindow(active_);
    if (focus_ != nullptr && ::IsWindow(focus_))
        ::SetFocus(focus_);
}
