#pragma once
// The names varrow.exe was started with (files dropped on its icon, sent to it with 送る, or
// opened with it), handed to the digest list as a drop of those files.
#include <windows.h>

#include <string>
#include <vector>

// Posts target a drop of names (UTF-8, WTF-8), each made a full path against the current folder
// exactly as it is spelt, in their order. The drop arrives once the message loop runs, and is
// taken as any drop from the shell.
void PostDropOfNames(HWND target, const std::vector<std::string>& names);
