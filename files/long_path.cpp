#include "files/long_path.h"

#include <algorithm>

namespace {

bool StartsWith(std::u16string_view text, std::u16string_view start) {
    return text.substr(0, start.size()) == start;
}

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

bool IsDriveRoot(std::u16string_view path) {
    const auto isLetter = [](char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    };
    return path.size() >= 3 && isLetter(path[0]) && path[1] == u':' && IsSeparator(path[2]);
}

// "\\?\", "\\.\" and "\??\" (and "\\." or "\\?" alone), with either separator where Win32
// takes either: the caller has chosen the system's own reading of the rest.
bool IsDeviceForm(std::u16string_view path) {
    if (StartsWith(path, u"\\??\\"))
        return true;
    return path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
           (path[2] == u'.' || path[2] == u'?') && (path.size() == 3 || IsSeparator(path[3]));
}

bool IsUncRoot(std::u16string_view path) {
    return path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsDeviceForm(path);
}

// Whether the parts after a root are names of their own: none "." or "..". Empty parts (a
// doubled or trailing separator) name nothing and are read as one separator. firstNamed counts
// the leading parts that must not be empty (a server and its share).
bool PartsAreNames(std::u16string_view rest, int firstNamed) {
    int index = 0;
    for (;;) {
        const std::size_t end = std::find_if(rest.begin(), rest.end(), IsSeparator) - rest.begin();
        const std::u16string_view part = rest.substr(0, end);
        if (part == u"." || part == u"..")
            return false;
        if (part.empty() && index < firstNamed)
            return false;
        ++index;
        if (end == rest.size())
            return index >= firstNamed;
        rest.remove_prefix(end + 1);
    }
}

// The path with "/" as "\" and each run of separators as one.
std::u16string SingleBackslashes(std::u16string_view path) {
    std::u16string result;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!IsSeparator(path[i])) {
            result += path[i];
        } else if (result.empty() || result.back() != u'\\') {
            result += u'\\';
        }
    }
    return result;
}

}  // namespace

std::u16string ExtendedLengthPath(std::u16string_view fullPath) {
    if (IsDeviceForm(fullPath))
        return std::u16string(fullPath);
    if (IsDriveRoot(fullPath))
        return u"\\\\?\\" + std::u16string(fullPath);
    if (IsUncRoot(fullPath))
        return u"\\\\?\\UNC\\" + std::u16string(fullPath.substr(2));
    return std::u16string(fullPath);
}

bool IsExactFullPath(std::u16string_view name) {
    if (IsDriveRoot(name))
        return PartsAreNames(name.substr(3), 0);
    if (IsUncRoot(name))
        return PartsAreNames(name.substr(2), 2);
    return false;
}

std::u16string PathForOpening(std::u16string_view name, const FullPathMaker& fullPathOf) {
    // The system would read the name only up to the U+0000, which is another file's name.
    if (name.find(u'\0') != std::u16string_view::npos)
        return {};
    if (IsExactFullPath(name)) {
        // A network path keeps the two separators before its server.
        std::u16string clean = IsDriveRoot(name) ? u"" : u"\\";
        clean += SingleBackslashes(IsDriveRoot(name) ? name : name.substr(1));
        return ExtendedLengthPath(clean);
    }
    if (IsDeviceForm(name))
        return std::u16string(name);
    const std::u16string fullPath = fullPathOf(name);
    // No full path (the system could not make one): the name goes as it is, and fails as the
    // system sees fit.
    if (fullPath.empty() || (name.size() < kPlainPathLimit && fullPath.size() < kPlainPathLimit))
        return std::u16string(name);
    return ExtendedLengthPath(fullPath);
}

std::u16string TypedNameFullPath(std::u16string_view name, const FullPathMaker& fullPathOf) {
    if (name.find(u'\0') != std::u16string_view::npos || IsExactFullPath(name) ||
        IsDeviceForm(name)) {
        return std::u16string(name);
    }
    // The last part starts after the last separator, or after a drive's colon ("C:x.").
    std::size_t start = name.find_last_of(u"\\/");
    start = start == std::u16string_view::npos ? 0 : start + 1;
    if (start == 0 && name.size() >= 2 && name[1] == u':')
        start = 2;
    const std::u16string_view last = name.substr(start);
    if (last.empty() || last == u"." || last == u"..") {
        const std::u16string whole = fullPathOf(name);
        return whole.empty() ? std::u16string(name) : whole;
    }
    // No folder part: the current folder's.
    const std::u16string folderPart = start == 0 ? u".\\" : std::u16string(name.substr(0, start));
    std::u16string folder = fullPathOf(folderPart);
    if (folder.empty())
        return std::u16string(name);
    if (!IsSeparator(folder.back()))
        folder += u'\\';  // "C:" gives the drive's current folder without one
    return folder + std::u16string(last);
}

std::u16string PathForMessages(std::u16string_view name, const FullPathMaker& fullPathOf) {
    if (name.find(u'\0') != std::u16string_view::npos) {
        std::u16string shown(name);
        std::replace(shown.begin(), shown.end(), u'\0', u'\uFFFD');
        return shown;
    }
    if (IsExactFullPath(name))
        return std::u16string(name);
    const std::u16string fullPath = fullPathOf(name);
    return fullPath.empty() ? std::u16string(name) : fullPath;
}
