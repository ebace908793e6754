#pragma once
// The clipboard, as text.
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

// Puts text (UTF-8; WTF-8 names in it come out unit for unit) on the clipboard as Unicode text,
// owned by owner. Raises Exception with the system's text when the clipboard cannot be had.
void SetClipboardText(HWND owner, const std::string& text);

// The clipboard's Unicode text as UTF-8; none where it holds no text, where another program keeps
// it open, or where the text is longer than maxBytes as UTF-16 (so that a huge copy costs no
// conversion). Never raises: a value that is not there is no value.
std::optional<std::string> ClipboardText(HWND owner, std::size_t maxBytes);
