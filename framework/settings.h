#pragma once
// The user's settings, kept under HKCU\Software\Varrow. A value that is missing, of another
// type or unreadable reads as absent, so the caller's default applies; a failed write is
// ignored, since a setting that is not kept is no reason to stop the user's work.
#include <windows.h>

#include <optional>
#include <string>

std::optional<std::string> ReadSettingString(const wchar_t* name);
std::optional<DWORD> ReadSettingDword(const wchar_t* name);
void WriteSettingString(const wchar_t* name, const std::string& value);
void WriteSettingDword(const wchar_t* name, DWORD value);
