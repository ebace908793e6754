#pragma once
// The clipboard, as text.
#include <windows.h>

#include <string>

// Puts text (UTF-8; WTF-8 names in it come out unit for unit) on the clipboard as Unicode text,
// owned by owner. Raises Exception with the system's text when the clipboard cannot be had.
void SetClipboardText(HWND owner, const std::string& text);
