#pragma once
// The system's own words for an error code, and the messages that name a file with them.
#include <windows.h>

#include <string>
#include <string_view>

// The system message for code as UTF-8, with trailing blanks, control characters and full
// stops removed; empty when the system has no text for it.
std::string SystemErrorText(DWORD code);

// The path that names a file in a message, both UTF-8: a full path as given, the full path the
// system makes of any other name, and the name itself when the system makes none, so that a
// message always names what was given.
std::string FullPathName(const std::string& name);

// "ファイル "<full path>". <system text> <ending>", the shape of every file error the user sees.
std::string FileErrorMessage(const std::string& name, DWORD code, const char* ending);

// "ファイル "<full path>". <reason>": the same shape for a reason of this program's own.
std::string FileReasonMessage(const std::string& name, std::string_view reason);
