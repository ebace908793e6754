#pragma once
// Where a sizeable form stood and how big it was, kept as a setting from one run to the next.
// The size is kept with the screen's dots per inch, so that a window made larger keeps its
// proportions on a screen scaled otherwise; never smaller than the design. A place that no
// monitor shows any more (a screen unplugged, another arrangement) is given up for the place the
// system chooses; either way the window lies whole in a monitor's work area.
#include "framework/forms.h"

// Puts the form at the kept place and size. Call after its window exists and before it shows;
// a missing or damaged setting leaves the form as the system placed it.
void RestoreWindowPlacement(TForm& form, const wchar_t* setting);
// Keeps the form's place and size (the restored ones, if it is minimised).
void KeepWindowPlacement(TForm& form, const wchar_t* setting);
