#pragma once
// What a stamp drop does beyond the moment: which of the three times it sets, and whether a
// dropped folder's contents are stamped with it. Kept for the user as letters, "CWA".
#include <optional>
#include <string>
#include <string_view>

struct StampTimes {
    bool creation = true, lastWrite = true, lastAccess = true;

    bool operator==(const StampTimes&) const = default;
    int Count() const { return creation + lastWrite + lastAccess; }
};

struct StampOptions {
    StampTimes times;
    bool folderContents = false;
    // Every name is tried, whatever fails before it; the failures are told at the end.
    bool goOnPastFailures = false;

    bool operator==(const StampOptions&) const = default;
};

// "C", "W" and "A" for the chosen times, in that order.
std::string StampTimesLetters(StampTimes times);
// The times a string of the letters C, W and A names, in any order; none for an empty string,
// a letter that names no time, or a letter twice, so a damaged value falls back to the default.
std::optional<StampTimes> StampTimesFromLetters(std::string_view letters);
