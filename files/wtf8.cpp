#include "files/wtf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kIllFormed = 0xFFFFFFFF;

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

// Reads one character at pos and moves past it. Surrogates come back as themselves. Bytes that
// are not a whole character come back as kIllFormed, with pos past the longest start of one
// (Unicode's "maximal subpart"), so one replacement stands for each broken stretch.
char32_t DecodeAt(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80)
        return lead;
    int more;
    char32_t c;
    unsigned char low = 0x80, high = 0xBF;  // the range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        c = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;  // shorter forms are overlong; 0xED admits surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        c = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else {
        return kIllFormed;
    }
    for (int i = 0; i < more; ++i, low = 0x80, high = 0xBF) {
        if (pos >= text.size() || byte(pos) < low || byte(pos) > high)
            return kIllFormed;
        c = c << 6 | (byte(pos++) & 0x3F);
    }
    return c;
}

}  // namespace

std::string Wtf8FromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (IsHighSurrogate(c) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::optional<std::u16string> Utf16FromWtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    bool afterHighSurrogate = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = DecodeAt(text, pos);
        // A pair has one spelling only, the four-byte one; two spellings of one name would
        // let two different strings stand for the same file.
        if (c == kIllFormed || (afterHighSurrogate && IsLowSurrogate(c)))
            return std::nullopt;
        afterHighSurrogate = IsHighSurrogate(c);
        AppendUtf16(out, c);
    }
    return out;
}

std::u16string DisplayUtf16FromWtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = DecodeAt(text, pos);
        const bool shown = c != kIllFormed && !IsHighSurrogate(c) && !IsLowSurrogate(c);
        AppendUtf16(out, shown ? c : kReplacement);
    }
    return out;
}
