#include "framework/close_request.h"

namespace {

// The first message of the kind that waits for the window or one of its children, left in
// the queue.
bool PeekFirst(HWND window, UINT message, MSG& msg) {
    return ::PeekMessageW(&msg, nullptr, message, message, PM_NOREMOVE) &&
           ::GetAncestor(msg.hwnd, GA_ROOT) == window;
}

void Remove(const MSG& msg) {
    MSG removed;
    ::PeekMessageW(&removed, msg.hwnd, msg.message, msg.message, PM_REMOVE);
}

bool TakeIf(HWND window, UINT message, bool (*isCloseRequest)(const MSG&)) {
    MSG msg;
    if (!PeekFirst(window, message, msg) || !isCloseRequest(msg))
        return false;
    Remove(msg);
    return true;
}

}  // namespace

bool TakeCloseRequest(HWND window) {
    MSG msg;
    if (::PeekMessageW(&msg, window, WM_CLOSE, WM_CLOSE, PM_REMOVE))
        return true;
    if (TakeIf(window, WM_SYSCOMMAND,
               [](const MSG& m) { return (m.wParam & 0xFFF0) == SC_CLOSE; }) ||
        TakeIf(window, WM_NCLBUTTONDOWN, [](const MSG& m) { return m.wParam == HTCLOSE; })) {
        return true;
    }
    // Alt goes down first; its own message would hide the F4 behind it.
    while (PeekFirst(window, WM_SYSKEYDOWN, msg)) {
        if (msg.wParam == VK_F4) {
            Remove(msg);
            return true;
        }
        if (msg.wParam != VK_MENU)
            break;
        Remove(msg);
    }
    return false;
}
