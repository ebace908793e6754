#pragma once
// Waiting on a window's thread without leaving the window dead: paint messages and messages
// that other threads and programs send are handled the moment they come. Input (keys, mouse)
// and posted messages wait in the queue.
#include <windows.h>

// Waits until event is signalled or milliseconds have passed.
void WaitTakingMessages(HANDLE event, DWORD milliseconds);

// Handles the paint messages and sent messages that wait now; stops after a bounded number,
// so that a window that never validates its area cannot hold the caller.
void TakePaintsAndSentMessages();
