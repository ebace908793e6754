#pragma once
// File names at the system's edge: the one way a name becomes the path the file functions open.
#include <string>

// The full path the system makes of name; empty when it makes none (a name too long even for
// the extended-length form, for one).
std::wstring FullPathOf(const std::wstring& name);

// The path to hand to CreateFileW, GetFileAttributesExW, FindFirstFileW and every other function
// that takes a file's name, for a name in UTF-16 (from NameToWide for a WTF-8 one, which refuses
// what names no file). It opens the file the name spells and no other: a full drive or network
// path without "." or ".." parts goes in its "\\?\" form at any length, so Win32 neither drops a
// trailing dot or space nor takes "nul.txt" for a device; other names are resolved by the
// system as before. A name holding U+0000 gives an empty path, which opens nothing.
std::wstring OpenablePath(const std::wstring& name);

// A name typed on a command line, or a folder part as typed joined to a name that the folder's
// listing gave, as the full path of exactly the file it spells (TypedNameFullPath): WTF-8 in
// and out. A name that is no WTF-8 stays as it is, for the open to refuse it.
std::string ExactPathOfTypedName(const std::string& name);

// The path that names the file in a message: an exact full path as given, otherwise the
// system's full path of it; never the "\\?\" form made for opening.
std::wstring ShownPath(const std::wstring& name);

// The process's current folder, as a full name (UTF-8, WTF-8).
std::string CurrentFolder();
// Whether name a lists before name b in a folder listing: case-insensitive Unicode order, as dir
// lists an NTFS folder; names that differ only in case (a case-sensitive folder may hold both)
// keep a fixed order.
bool NameListsBefore(const std::wstring& a, const std::wstring& b);

// The running program's own file (UTF-8, WTF-8), however long its path and whatever characters
// it holds.
std::string OwnProgramPath();
