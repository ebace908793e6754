#pragma once
// Taking a top-level window into and out of the always-on-top band.
#include <windows.h>

bool IsTopMost(HWND window);
void SetTopMost(HWND window, bool topMost);
