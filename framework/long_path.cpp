#include "framework/long_path.h"

namespace {

bool StartsWith(std::u16string_view text, std::u16string_view start) {
    return text.substr(0, start.size()) == start;
}

bool IsDrivePath(std::u16string_view path) {
    const auto isLetter = [](char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    };
    return path.size() >= 3 && isLetter(path[0]) && path[1] == u':' && path[2] == u'\\';
}

}  // namespace

std::u16string ExtendedLengthPath(std::u16string_view fullPath) {
    if (StartsWith(fullPath, u"\\\\?\\") || StartsWith(fullPath, u"\\\\.\\"))
        return std::u16string(fullPath);
    if (IsDrivePath(fullPath))
        return u"\\\\?\\" + std::u16string(fullPath);
    if (StartsWith(fullPath, u"\\\\") && fullPath.size() > 2)
        return u"\\\\?\\UNC\\" + std::u16string(fullPath.substr(2));
    return std::u16string(fullPath);
}

std::u16string PathForOpening(std::u16string_view name, std::u16string_view fullPath) {
    // No full path (the system could not make one): the name goes as it is, and fails as the
    // system sees fit.
    if (fullPath.empty() || (name.size() < kPlainPathLimit && fullPath.size() < kPlainPathLimit))
        return std::u16string(name);
    return ExtendedLengthPath(fullPath);
}
