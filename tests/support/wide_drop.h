#pragma once
// Drops whose names are UTF-16 (DROPFILES with fWide set), as the shell makes them today; the
// narrow kind is MakeDrop's in gui.h.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

HDROP MakeWideDrop(const std::vector<std::wstring>& names, POINT point = {10, 20});
// Sends the drop notice to a window, as the shell does, and checks that the drop was finished.
void SendWideDrop(HWND window, const std::vector<std::wstring>& names, POINT point = {10, 20});
