#pragma once
// Which file a handle reaches, whatever name it was opened by: two names (a hard link, a
// symbolic link, another case, "." parts) are one file when their identities are equal.
#include <windows.h>

#include <cstdint>
#include <optional>

struct TFileIdentity {
    std::uint32_t volumeSerial = 0;
    std::uint64_t fileIndex = 0;
    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

// The identity of the file that handle is open on, or none where the system tells none (a
// console, a pipe, a device).
std::optional<TFileIdentity> IdentityOfHandle(HANDLE handle);
