#pragma once
// Which file a handle reaches, whatever name it was opened by: two names (a hard link, a
// symbolic link, another case, "." parts) are one file when their identities are equal.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

struct TFileIdentity {
    std::uint32_t volumeSerial = 0;
    std::uint64_t fileIndex = 0;
    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

// The identity of the file that handle is open on, or none where the system tells none. It does
// not ask the handle's kind (GetFileType): under Wine that question moves a file's last-access
// time, which a stamp and its undo must leave as it is. A caller that may hold a pipe or a device
// asks that first.
std::optional<TFileIdentity> IdentityOfHandle(HANDLE handle);

// The number that tells one file from every other on its volume, or none where the system tells
// none: the file part of IdentityOfHandle without asking the handle's volume, which costs more
// than a stamp itself under Wine (a round trip to its mount manager for every call). For a name
// looked at twice, where the volume the name leads to is the same both times.
std::optional<std::uint64_t> FileIndexOfHandle(HANDLE handle);

// The identity of the file a name (WTF-8) reaches, looked up through an open that reads nothing
// and stands in no other open's way; none when it cannot be opened.
std::optional<TFileIdentity> IdentityOfName(const std::string& name);
