/*
 * Turns the offset the user typed into seconds, and seconds back into text. ParseTimeOffset first
 * narrows full-width characters and U+2212 to ASCII and trims blanks. It then takes the sign, the
 * optional days, the hours, the minutes and the optional seconds off the front of the view. It
 * throws ETimeOffsetError, with kForm appended, at the first part that does not fit.
 * TimeOffsetText splits the magnitude into fields and puts the sign in front.
 */
#include "phototime/time_offset.h"

#include <cstdio>

namespace {

constexpr std::string_view kForm =
    "「+1 02:30:00」や「-0:52」のように、符号、日数 (なくても可)、時:分 (:秒) で書いてください";
constexpr std::string_view kMinus = "\xE2\x88\x92";  // U+2212

std::string Failure(std::string_view what) {
    return std::string(what) + "。" + std::string(kForm);
}

// Full-width ASCII (U+FF01 to U+FF5E) and the ideographic space (U+3000) as ASCII; "−" U+2212
// as "-".
std::string Narrowed(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        if (i + 2 < text.size() && byte(0) == 0xEF && (byte(1) == 0xBC || byte(1) == 0xBD) &&
            byte(2) >= 0x80 && byte(2) <= 0xBF) {
            // U+FF00 to U+FFBF are EF BC 80 to EF BD BF in UTF-8; "＋" (EF BC 8B) gives 0xFF0B,
            // which maps to 0x2B, "+".
            const int codePoint = 0xFF00 + (byte(1) - 0xBC) * 0x40 + (byte(2) - 0x80);
            if (codePoint >= 0xFF01 && codePoint <= 0xFF5E) {
                out += static_cast<char>(codePoint - 0xFF01 + 0x21);
                i += 2;
                continue;
            }
        }
        if (text.substr(i).starts_with("\xE3\x80\x80")) {
            out += ' ';
            // Together with the loop's ++i this passes over all three bytes of U+3000.
            i += 2;
            continue;
        }
        if (text.substr(i).starts_with(kMinus)) {
            out += '-';
            i += kMinus.size() - 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::size_t DigitsAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return end - at;
}

std::int64_t Number(std::string_view digits) {
    std::int64_t value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

}  // namespace

TTimeOffset ParseTimeOffset(std::string_view typed) {
    const std::string narrowed = Narrowed(typed);
    std::string_view text = narrowed;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty())
        throw ETimeOffsetError(Failure("ずらす時間が書かれていません"));

    int sign = 1;
    if (text.front() == '+' || text.front() == '-') {
        sign = text.front() == '-' ? -1 : 1;
        text.remove_prefix(1);
    }
    std::int64_t days = 0;
    bool hasDays = false;
    const std::size_t leading = DigitsAt(text, 0);
    // Digits count as days only when a blank follows them: "+1 02:30" takes 1 as days, while
    // "48:00" leaves 48 to the hours.
    if (leading > 0 && leading < text.size() && text[leading] == ' ') {
        // The digit count is tested first, so Number is never given more than five digits here.
        if (leading > 5 || Number(text.substr(0, leading)) > kMaxOffsetDays)
            throw ETimeOffsetError(Failure("日数が大きすぎます"));
        days = Number(text.substr(0, leading));
        hasDays = true;
        text.remove_prefix(leading);
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
    }

    const std::size_t hourDigits = DigitsAt(text, 0);
    if (hourDigits == 0 || hourDigits >= text.size() || text[hourDigits] != ':')
        throw ETimeOffsetError(Failure("ずらす時間が読めません"));
    // This caps the hours at 999,999 without days and at 99 with them; with days, the next check
    // narrows that to 23.
    if (hourDigits > (hasDays ? 2u : 6u))
        throw ETimeOffsetError(Failure("時の桁が多すぎます"));
    const std::int64_t hours = Number(text.substr(0, hourDigits));
    if (hasDays && hours > 23)
        throw ETimeOffsetError(Failure("日数のあとの時は 0 から 23 までです"));
    text.remove_prefix(hourDigits + 1);

    std::int64_t minutesAndSeconds[2] = {0, 0};
    // Minutes are required; seconds are read only when another ":" follows the minutes.
    for (int part = 0; part < 2; ++part) {
        if (part == 1) {
            if (text.empty() || text.front() != ':')
                break;
            text.remove_prefix(1);
        }
        if (DigitsAt(text, 0) != 2)
            throw ETimeOffsetError(
                Failure(part == 0 ? "分は 2 桁で書いてください" : "秒は 2 桁で書いてください"));
        minutesAndSeconds[part] = Number(text.substr(0, 2));
        if (minutesAndSeconds[part] > 59)
            throw ETimeOffsetError(
                Failure(part == 0 ? "分は 00 から 59 までです" : "秒は 00 から 59 までです"));
        text.remove_prefix(2);
    }
    if (!text.empty())
        throw ETimeOffsetError(Failure("ずらす時間のあとに余分な文字があります"));
    // "+1 02:30:00" gives ((1×24+2)×60+30)×60+0 = 95,400 seconds.
    return {sign * (((days * 24 + hours) * 60 + minutesAndSeconds[0]) * 60 + minutesAndSeconds[1])};
}

std::string TimeOffsetText(TTimeOffset offset) {
    // Subtracting in unsigned arithmetic gives the magnitude even for the most negative int64,
    // where negating the signed value would overflow.
    const std::uint64_t magnitude = offset.seconds < 0
                                        ? 0 - static_cast<std::uint64_t>(offset.seconds)
                                        : static_cast<std::uint64_t>(offset.seconds);
    const std::uint64_t days = magnitude / 86400, hours = magnitude / 3600 % 24,
                        minutes = magnitude / 60 % 60, seconds = magnitude % 60;
    // The minus is U+2212, which Narrowed turns back into "-", so the shown text parses again.
    std::string text = offset.seconds < 0 ? std::string(kMinus) : "+";
    char buffer[64];
    // For -3,120 seconds, days is 0, hours 0 and minutes 52, so the text reads "−0:52" and the
    // seconds part is left off.
    if (days > 0)
        std::snprintf(buffer, sizeof buffer, "%llu %02llu:%02llu",
                      static_cast<unsigned long long>(days), static_cast<unsigned long long>(hours),
                      static_cast<unsigned long long>(minutes));
    else
        std::snprintf(buffer, sizeof buffer, "%llu:%02llu", static_cast<unsigned long long>(hours),
                      static_cast<unsigned long long>(minutes));
    text += buffer;
    if (seconds != 0) {
        std::snprintf(buffer, sizeof buffer, ":%02llu", static_cast<unsigned long long>(seconds));
        text += buffer;
    }
    return text;
}
