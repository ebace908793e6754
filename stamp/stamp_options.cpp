/*
 * Converts the three chosen times to and from the letters kept for the user.
 */
#include "stamp/stamp_options.h"

std::string StampTimesLetters(StampTimes times) {
    std::string letters;
    if (times.creation)
        letters += 'C';
    if (times.lastWrite)
        letters += 'W';
    if (times.lastAccess)
        letters += 'A';
    return letters;
}

std::optional<StampTimes> StampTimesFromLetters(std::string_view letters) {
    StampTimes times{false, false, false};
    for (const char letter : letters) {
        bool* chosen = letter == 'C'   ? &times.creation
                       : letter == 'W' ? &times.lastWrite
                       : letter == 'A' ? &times.lastAccess
                                       : nullptr;
        // A letter that names no time gives null; one already set means a repeat. "CC", "CX" and
        // "" give none, while "WC" gives creation and write.
        if (chosen == nullptr || *chosen)
            return std::nullopt;
        *chosen = true;
    }
    if (times.Count() == 0)
        return std::nullopt;
    return times;
}
