/*
 * Converts between the program's UTF-8 or WTF-8 strings and Windows' wide strings through the
 * WTF-8 routines. char16_t units are copied into wchar_t one for one, and the static_assert makes
 * that copy lossless.
 */
#include "files/text_encoding.h"

#include <windows.h>

#include "files/wtf8.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

namespace {

std::wstring ToWide(const std::u16string& units) {
    return std::wstring(units.begin(), units.end());
}

}  // namespace

std::wstring Utf8ToWide(std::string_view utf8) {
    return ToWide(DisplayUtf16FromWtf8(utf8));
}

std::string WideToUtf8(std::wstring_view wide) {
    return Wtf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

std::optional<std::wstring> NameToWide(std::string_view name) {
    // The system reads a name only up to a U+0000, so what it would open is another file.
    if (name.find('\0') != std::string_view::npos)
        return std::nullopt;
    // Refuses any bytes that Utf16FromWtf8 would not have produced, so two different spellings
    // cannot name one file.
    const std::optional<std::u16string> units = Utf16FromWtf8(name);
    if (!units)
        return std::nullopt;
    return ToWide(*units);
}

std::string AnsiToUtf8(const std::string& ansi) {
    if (ansi.empty())
        return {};
    const int size = static_cast<int>(ansi.size());
    // The first call, with no buffer, returns the number of UTF-16 units needed, and the second
    // fills exactly that many.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, wide.data(), length);
    return WideToUtf8(wide);
}
