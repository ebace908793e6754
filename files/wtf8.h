#pragma once
// File names on Windows are any sequence of UTF-16 units, lone surrogates included. Inside the
// program a name is WTF-8: UTF-8 that also writes a lone surrogate in the three-byte form, so
// every name comes back to the system unit for unit.
#include <optional>
#include <string>
#include <string_view>

// Never fails: a surrogate pair becomes one four-byte character, a lone surrogate three bytes.
std::string Wtf8FromUtf16(std::u16string_view units);

// The exact inverse of Wtf8FromUtf16; none for bytes that it never makes (not UTF-8, overlong
// forms, code points above U+10FFFF, or a surrogate pair written as two three-byte forms).
std::optional<std::u16string> Utf16FromWtf8(std::string_view text);

// The same text for the screen: each lone surrogate, and each stretch of bytes that is not
// UTF-8, shows as U+FFFD.
std::u16string DisplayUtf16FromWtf8(std::string_view text);
