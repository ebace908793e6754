#pragma once
// Messages that must wait while the program is inside a loop of its own: a modal window or a
// message box is up, or a long drop lets the window take messages sent to it. A message that
// arrives meanwhile is kept, in order, and posted again when the last such span ends - not
// posted back at once, which would spin the processor for as long as a box stays up.
#include <windows.h>

class TMessageHold {
  public:
    TMessageHold();
    ~TMessageHold();
    TMessageHold(const TMessageHold&) = delete;
    TMessageHold& operator=(const TMessageHold&) = delete;

    // Whether a span is open, so that a message arriving now must wait.
    static bool Active();
    // Keeps the message for its window until the last span ends.
    static void Keep(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Posts the message now, or keeps it while a span is open.
    static void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
