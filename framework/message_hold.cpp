#include "framework/message_hold.h"

#include <utility>
#include <vector>

namespace {

struct Kept {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

int depth = 0;
std::vector<Kept> kept;

}  // namespace

TMessageHold::TMessageHold() {
    ++depth;
}

bool TMessageHold::Active() {
    return depth > 0;
}

TMessageHold::~TMessageHold() {
    if (--depth > 0)
        return;
    // Posted behind whatever waits in the queue already; a message for a window that has gone
    // meanwhile has no one left to handle it.
    for (const Kept& k : std::exchange(kept, {})) {
        if (::IsWindow(k.window))
            ::PostMessageW(k.window, k.message, k.wParam, k.lParam);
    }
}

void TMessageHold::Keep(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    kept.push_back({window, message, wParam, lParam});
}

void TMessageHold::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Active())
        Keep(window, message, wParam, lParam);
    else
        ::PostMessageW(window, message, wParam, lParam);
}
