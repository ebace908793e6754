/*
 * Builds the file errors the user sees: the name shown as a full path, then the system's trimmed
 * message for the code.
 */
#include "files/system_error.h"

#include "files/file_names.h"
#include "files/text_encoding.h"
#include "files/wtf8.h"

std::string SystemErrorText(DWORD code) {
    wchar_t buffer[256];
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
        nullptr, code, 0, buffer, 256, nullptr);
    std::wstring_view text(buffer, length);
    // Strips the trailing line break and full stop from the system text so it can sit
    // mid-sentence. If FormatMessageW fails it returns length 0, which gives empty text.
    while (!text.empty() && (text.back() <= L' ' || text.back() == L'.'))
        text.remove_suffix(1);
    return WideToUtf8(text);
}

std::string FullPathName(const std::string& name) {
    // Not NameToWide: a name it refuses for a U+0000 is still shown, with what follows it.
    const std::optional<std::u16string> units = Utf16FromWtf8(name);
    // Bytes that are not WTF-8 are shown exactly as given.
    if (!units)
        return name;
    return WideToUtf8(ShownPath(std::wstring(units->begin(), units->end())));
}

std::string FileErrorMessage(const std::string& name, DWORD code, const char* ending) {
    return "ファイル \"" + FullPathName(name) + "\". " + SystemErrorText(code) + " " + ending;
}

std::string FileReasonMessage(const std::string& name, std::string_view reason) {
    return "ファイル \"" + FullPathName(name) + "\". " + std::string(reason);
}
