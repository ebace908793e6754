#include "framework/message_wait.h"

namespace {

// A window that never validates its area must not keep the caller.
constexpr int kMostPaints = 64;

}  // namespace

void TakePaintsAndSentMessages() {
    // Peeking also handles the messages that other threads and programs send.
    MSG msg;
    for (int i = 0; i < kMostPaints && ::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT,
                                                      PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE);
         ++i) {
        ::DispatchMessageW(&msg);
    }
}

void WaitTakingMessages(HANDLE event, DWORD milliseconds) {
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    for (ULONGLONG now = ::GetTickCount64(); now < end; now = ::GetTickCount64()) {
        const DWORD woken = ::MsgWaitForMultipleObjectsEx(
            1, &event, static_cast<DWORD>(end - now), QS_PAINT | QS_SENDMESSAGE, 0);
        if (woken != WAIT_OBJECT_0 + 1)
            return;  // signalled, timed out, or a wait that cannot be made
        TakePaintsAndSentMessages();
    }
}
