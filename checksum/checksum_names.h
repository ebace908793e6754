#pragma once
// Windows file names inside checksum files: written relative to the file's own folder where
// they can be, and read back into full names that open exactly the file they name.
//
// Names are WTF-8; "\" and "/" both separate folders. Nothing here asks the file system.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether two folder names (one path component each) name the same folder.
using FolderNamesEqual = std::function<bool(std::string_view, std::string_view)>;

// Case-insensitive for ASCII letters, exact for everything else. The file system compares
// names through its own upper-case table, which also matches letters like "Ä" and "ä" or the
// full-width "Ａ" and "ａ"; this comparison can only miss such a match, never make a false one,
// and a miss costs no more than a full name written where a relative one could have been. The
// Windows side hands in the system's own comparison (SystemFolderNamesEqual).
bool AsciiFolderNamesEqual(std::string_view a, std::string_view b);

// The folder part of a file's name: everything before its last separator; empty for a bare name.
std::string_view FolderOf(std::string_view fileName);

// name relative to folder, with "/" separators (which Windows reads as well as md5sum on Unix
// does), when name lies in folder or below it; otherwise name itself, with "\" separators.
std::string NameRelativeTo(std::string_view name, std::string_view folder,
                           const FolderNamesEqual& equal = AsciiFolderNamesEqual);

// The full name a checksum file's line means: a relative name is taken from the checksum file's
// folder, a name rooted without a drive ("\dir\file", also a Unix "/dir/file") from that folder's
// drive or share. "." and ".." components are resolved here, by name (".." never climbs above
// the drive or share), and empty ones dropped, so the result needs no further normalising by
// the system: a drive or UNC name of plain components, which the file functions open exactly as
// spelt. "\\?\C:\..." and "\\?\UNC\server\share\..." come back in their plain spelling.
//
// None for names that a checksum file cannot sensibly mean: a name relative to the current
// folder of another drive ("C:file"), device names ("\\.\...", "\\?\" forms other than a drive
// or UNC path, "\??\..."), a UNC name without its share, an empty name, and a name with a
// character that Windows forbids in a name part (: * ? " < > | and control characters) in any
// part past the drive, or in the server or share of a network name. Alternate data streams
// ("file:stream") are refused with them: a file's digest is its main stream's, and a colon
// inside a part would let a name written relative read back as one with a drive.
std::optional<std::string> ResolveListedName(std::string_view listed,
                                             std::string_view checksumFolder);

// A listed name's full name, or the reason it has none (a fixed text for the user).
struct TResolvedName {
    std::optional<std::string> fullName;
    std::string_view refusal;
};

// The server a name reaches, when it is a network name in any spelling ("\\server\share\x",
// "//server/share/x", "\\?\UNC\server\share\x", "\\.\UNC\..."); none for a local name,
// relative or absolute, and for a name ResolveListedName refuses anyway.
std::optional<std::string> MachineOf(std::string_view name);

// Whether a checksum file's listed name reaches a machine other than the one the checksum file
// (its full name) lies on. Opening such a name would connect to that machine, and Windows offers
// it the user's credentials: a checksum file from elsewhere could name any server. Server names
// are compared as AsciiFolderNamesEqual compares: two spellings of one machine
// ("server", "server.example.com", an address) count as two, which only refuses more.
bool NamesAnotherMachine(std::string_view listed, std::string_view checksumFileName);

// ResolveListedName for many names from one checksum file, its folder taken apart once.
class TListedNameResolver {
  public:
    explicit TListedNameResolver(std::string_view checksumFolder);
    std::optional<std::string> Resolve(std::string_view listed) const;
    TResolvedName ResolveOrRefuse(std::string_view listed) const;

  private:
    std::string root_;                 // "C:", "\\server\share", or empty
    std::vector<std::string> folder_;  // the folder's components below its root
};
