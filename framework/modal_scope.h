#pragma once
// What a modal form or a message box does to the rest of the program while it is up.
#include <windows.h>

#include <vector>

#include "framework/message_hold.h"

// While alive, every other visible and enabled top-level window of this thread is disabled and
// the always-on-top main form steps back, so nothing covers the modal window. Leaving gives
// the windows back at once, the main form on top again, and the active window and focus as
// they were. Drops and other held messages that arrive meanwhile wait for the last scope to
// end.
class TModalScope {
  public:
    // modal: the window that stays usable (a form about to be shown modally, or a box's owner,
    // which the box disables itself); nullptr for none.
    explicit TModalScope(HWND modal);
    ~TModalScope();
    TModalScope(const TModalScope&) = delete;
    TModalScope& operator=(const TModalScope&) = delete;

  private:
    TMessageHold hold_;  // ends last, when everything is back
    std::vector<HWND> disabled_;
    HWND active_;
    HWND focus_;
};
