#pragma once
// The offset that ずらす adds to each file's own times, as the user types it and as the
// pickers' label shows it ("−0:52 ずつずらす").
//
// Typed:   [sign] [days blank] hours:minutes [:seconds]
//   sign     "+" or "-" ("−" U+2212 too); none is "+"
//   days     digits, then one or more blanks: "+1 02:30:00" is a day, two and a half hours
//   hours    one or two digits after days (0 to 23), up to six digits without them ("+48:00")
//   minutes  two digits, 00 to 59; seconds: two digits, 00 to 59
// Blanks around the whole are passed over. Full-width characters ("＋９：００", as an input
// method types them, and the ideographic space) read as their ASCII twins.
// Shown:   the sign ("+" or "−"), the days and a blank when there is a whole day, then the
// hours (two digits after days), ":" and the minutes, and ":" and the seconds only when they are
// not 0: "+1 02:30", "−0:52", "+0:00:30". What is shown reads back as the same offset.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/exceptions.h"

struct TTimeOffset {
    std::int64_t seconds = 0;
    bool operator==(const TTimeOffset&) const = default;
};

class ETimeOffsetError : public Exception {
    using Exception::Exception;
};

inline constexpr int kMaxOffsetDays = 99'999;

// Throws ETimeOffsetError with a message that says what to type.
TTimeOffset ParseTimeOffset(std::string_view text);
std::string TimeOffsetText(TTimeOffset offset);
