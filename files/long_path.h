#pragma once
// How a file's name becomes the path handed to the system, decided without asking the system.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The plain form of a file's path holds fewer UTF-16 units than this, its end included.
constexpr std::size_t kPlainPathLimit = 260;

// The extended-length form of a full path, which the system takes up to 32,767 units long:
// "\\?\C:\..." for a drive path, "\\?\UNC\server\share\..." for a network path. A path already
// in a device form ("\\?\", "\\.\", "\??\") stays as it is, and so does one that names no drive
// or server, for which the prefix would not mean the same file.
std::u16string ExtendedLengthPath(std::u16string_view fullPath);

// Whether name is a full drive ("C:\...") or network ("\\server\share\...") path none of whose
// parts is "." or "..": every name a shell drop gives. Such a name means exactly the file it
// spells, even where Win32's plain-path rules would read it otherwise (a trailing dot or space
// dropped, "nul.txt" taken for the NUL device), so it reaches the system untouched.
bool IsExactFullPath(std::u16string_view name);

// The full path the system makes of a name; empty when it makes none.
using FullPathMaker = std::function<std::u16string(std::u16string_view name)>;

// The path to hand to CreateFileW and its kin for name:
// - an exact full path (above): its extended-length form, at any length, with "/" read as "\"
//   and a doubled separator read as one, as the system reads them in any path;
// - a name already in a device form: unchanged;
// - any other name (relative, or with "." or ".." parts): the system's full path of it decides,
//   as Win32 resolves it; the name itself while both fit the plain form, the extended-length
//   form of the full path once either does not, or the name itself when there is no full path.
// A name holding U+0000 names no file: the result is empty and opens nothing.
std::u16string PathForOpening(std::u16string_view name, const FullPathMaker& fullPathOf);

// The full path of a name typed on a command line or found in a folder listing, as the file it
// spells: the system's full path of its folder part, then its last part exactly as given, so
// that Win32 neither drops a trailing dot or space ("x.", "y ") nor takes "nul.txt" or
// "con.txt" for a device. "." and ".." parts of the folder part are resolved as anywhere. A name
// whose last part is empty, "." or "..", names a folder by its path: the system's full path of
// the whole name. An exact full path or a device form stays as it is, and so does a name holding
// U+0000 or one the system makes no full path of, which then fail to open as themselves.
std::u16string TypedNameFullPath(std::u16string_view name, const FullPathMaker& fullPathOf);

// The path that names the file in a message, as the user knows it: an exact full path as given,
// otherwise the system's full path of it (the name itself when there is none). Never a device
// form the program made; a U+0000 shows as U+FFFD, which the screen can show.
std::u16string PathForMessages(std::u16string_view name, const FullPathMaker& fullPathOf);
