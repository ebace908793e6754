#pragma once
// Where a sizeable form stood and how big it was, kept as a setting from one run to the next.
// The size is kept with the layout's size for its design, so that a window made larger comes
// back exactly as it was at the same scale and keeps its proportions on a screen scaled
// otherwise; never smaller than the design. A maximised window keeps its normal place and size,
// and comes back maximised. A place that no
// monitor shows any more (a screen unplugged, another arrangement) is given up for the place the
// system chooses; either way the window lies whole in a monitor's work area.
#include "framework/forms.h"

// Keeps one form's place and size under one setting.
class TWindowPlacementKeeper {
  public:
    TWindowPlacementKeeper(TForm& form, const wchar_t* setting) : form_(form), setting_(setting) {}

    // Puts the form at the kept place and size. Call after its window exists and before it
    // shows; a missing or damaged setting leaves the form as the system placed it. True when
    // the window was kept maximised: the caller shows it so.
    bool Restore();
    // Keeps the form's place and size (the normal ones, if it is minimised or maximised). A size
    // the user left as it came back is kept as it was read, so that a start at another scale
    // and back gives exactly the size kept first, never one rounded twice.
    void Keep();

  private:
    TForm& form_;
    const wchar_t* const setting_;
    // The client size as restored, and the setting's size values it came from.
    SIZE restoredClient_{};
    std::string restoredSize_;
};
