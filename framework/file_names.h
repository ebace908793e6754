#pragma once
// File names at the system's edge: how long names reach the file functions.
#include <string>

// The full path the system makes of name; empty when it makes none (a name too long even for
// the extended-length form, for one).
std::wstring FullPathOf(const std::wstring& name);

// name as the file functions open it: unchanged while it is short, otherwise the extended-length
// form of its full path, so a name of any length the system allows opens the file it names.
std::wstring OpenablePath(const std::wstring& name);

// The running program's own file (UTF-8, WTF-8), however long its path and whatever characters
// it holds.
std::string OwnProgramPath();
