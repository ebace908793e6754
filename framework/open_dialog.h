#pragma once
// The system's standard Open dialog, for choosing one existing file.
#include <windows.h>

#include <optional>
#include <string>

// Shows the dialog modally over owner (the always-on-top main form steps back meanwhile) and
// returns the chosen file's full name as WTF-8, or none when the user cancels. A shortcut file
// chosen gives the file it points to. Raises Exception when the dialog cannot be shown.
std::optional<std::string> ChooseFileToOpen(HWND owner);
