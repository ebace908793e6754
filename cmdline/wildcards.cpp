/*
 * Expands an argument whose last part holds * or ? by listing its folder with FindFirstFileExW.
 * HasWildcards and the expansion both find the last part through LastPartStart, so a * or ? in the
 * folder part is never expanded. The matches are sorted with NameListsBefore and each is put back
 * after the folder part exactly as typed, in UTF-8. A pattern that matches nothing, or whose
 * folder cannot be listed, raises EFOpenError.
 */
#include "cmdline/wildcards.h"

#include <windows.h>

#include <algorithm>

#include "base/exceptions.h"
#include "files/file_names.h"
#include "files/system_error.h"
#include "files/text_encoding.h"

namespace {

// Where the last part of a name starts: after its last separator or its drive.
std::size_t LastPartStart(const std::string& name) {
    // Both backslash and forward slash count as separators.
    const std::size_t separator = name.find_last_of("\\/");
    std::size_t start = separator == std::string::npos ? 0 : separator + 1;
    // Only when there is no separator: "C:\x*" has its separator at 2, so the last part starts at
    // 3.
    if (start == 0 && name.size() >= 2 && name[1] == ':')
        start = 2;  // "C:*.txt": the current folder of drive C
    return start;
}

// Closes the search handle on every way out of ExpandArgument, including the throws after the
// search is opened.
struct UniqueFind {
    HANDLE handle;
    ~UniqueFind() {
        if (handle != INVALID_HANDLE_VALUE)
            ::FindClose(handle);
    }
};

}  // namespace

bool HasWildcards(const std::string& name) {
    // The search starts at the last part, so "a*\b.txt" has no wildcards, and the ? of a "\\?\"
    // prefix is always before a separator.
    return name.find_first_of("*?", LastPartStart(name)) != std::string::npos;
}

std::vector<std::string> ExpandArgument(const std::string& argument, bool withFolders) {
    // Returned unchanged, whether or not it names an existing file.
    if (!HasWildcards(argument))
        return {argument};
    // The folder as the system resolves it, the pattern exactly as typed: "x*." keeps its dot.
    const std::optional<std::wstring> wide = NameToWide(ExactPathOfTypedName(argument));
    // A name that cannot be turned into UTF-16 is reported as an invalid name.
    if (!wide)
        throw EFOpenError(FileErrorMessage(argument, ERROR_INVALID_NAME, "は開けません"));

    WIN32_FIND_DATAW found;
    UniqueFind find{::FindFirstFileExW(OpenablePath(*wide).c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, 0)};
    // ERROR_FILE_NOT_FOUND only means nothing matched, which is reported below; any other error,
    // such as a missing folder, is raised with the system's message.
    if (find.handle == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_NOT_FOUND)
        throw EFOpenError(FileErrorMessage(argument, ::GetLastError(), "は開けません"));

    std::vector<std::wstring> matches;
    if (find.handle != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring_view name = found.cFileName;
            const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            // A listing of only folders, with withFolders false, ends up empty and is reported as
            // no match.
            if (name == L"." || name == L".." || (folder && !withFolders))
                continue;
            matches.emplace_back(name);
        } while (::FindNextFileW(find.handle, &found));
    }
    if (matches.empty())
        throw EFOpenError("\"" + argument + "\" に一致するファイルがありません");

    std::sort(matches.begin(), matches.end(), NameListsBefore);
    // The folder part as typed: "C:*.txt" keeps "C:", so a match becomes "C:a.txt".
    const std::string folder = argument.substr(0, LastPartStart(argument));
    std::vector<std::string> names;
    names.reserve(matches.size());
    for (const std::wstring& match : matches)
        names.push_back(folder + WideToUtf8(match));
    return names;
}
