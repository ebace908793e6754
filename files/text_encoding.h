#pragma once
// Conversions at the edges: UTF-8 inside (WTF-8 for file names), UTF-16 for the W functions.
#include <optional>
#include <string>
#include <string_view>

// Text for the screen: a lone surrogate or a byte that is not UTF-8 shows as U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
// Any UTF-16 the system gives, lone surrogates kept, so a name goes back unchanged.
std::string WideToUtf8(std::wstring_view wide);
// A name exactly as the system spells it; none when name holds bytes no name converts to, or a
// U+0000, which no name holds.
std::optional<std::wstring> NameToWide(std::string_view name);
// Text in the system code page, as the A functions give it.
std::string AnsiToUtf8(const std::string& ansi);
