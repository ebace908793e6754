#pragma once
// The form in which a path of any length reaches the file system.
#include <cstddef>
#include <string>
#include <string_view>

// The plain form of a file's path holds fewer UTF-16 units than this, its end included.
constexpr std::size_t kPlainPathLimit = 260;

// The extended-length form of a full path, which the system takes up to 32,767 units long:
// "\\?\C:\..." for a drive path, "\\?\UNC\server\share\..." for a network path. A path already
// in a device form ("\\?\", "\\.\") stays as it is, and so does one that names no drive or
// server, for which the prefix would not mean the same file.
std::u16string ExtendedLengthPath(std::u16string_view fullPath);

// The name to hand to the system: name itself while both it and its full path fit the plain
// form, the extended-length form of the full path once either does not. An empty fullPath means
// the system made none.
std::u16string PathForOpening(std::u16string_view name, std::u16string_view fullPath);
