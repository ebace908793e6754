#pragma once
// While a long piece of work runs inside a message handler, the user's request to close the
// window waits in the queue with the rest of the input. The work's turns look for it here.
#include <windows.h>

// Takes from this thread's queue a request to close the top-level window: WM_CLOSE posted to
// it, the system menu's Close (WM_SYSCOMMAND SC_CLOSE, also what a window manager's close
// button sends), a press of its own close button, or Alt+F4. True when one was there. Other
// input stays where it is, except a lone Alt key going down, which stood in front of an F4.
bool TakeCloseRequest(HWND window);
