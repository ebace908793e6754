/*
 * Turns names listed in checksum files into full Windows names, and full names back into names
 * relative to a folder, purely by string work with no file system access. WithoutDevicePrefix
 * rewrites literal and device spellings of drives and shares to their plain form. SplitRoot
 * classifies a name as drive or share rooted, root-only, relative, or unusable with a refusal
 * text. AppendResolved folds "." and ".." by name. TListedNameResolver does this once for the
 * checksum file's folder, keeping root_ and folder_, then joins each listed name onto them.
 */
#include "checksum/checksum_names.h"

#include <vector>

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

std::string WithSeparator(std::string_view name, char separator) {
    std::string out(name);
    for (char& c : out)
        if (IsSeparator(c))
            c = separator;
    return out;
}

std::string WithBackslashes(std::string_view name) {
    return WithSeparator(name, '\\');
}

// Components between separators, empty ones kept, so positions line up with the text.
std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Running to size inclusive pushes the last component even when empty; "a\b\" gives "a", "b",
    // "" and "\\s" gives "", "", "s".
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsSeparator(path[i])) {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::string_view TrimTrailingSeparators(std::string_view path) {
    // At least one character stays, so a lone "\" is kept as the root.
    while (path.size() > 1 && IsSeparator(path.back()))
        path.remove_suffix(1);
    return path;
}

// Why a listed name names no file, in the user's words.
constexpr std::string_view kEmptyName = "ファイル名がありません";
constexpr std::string_view kDriveRelative =
    "ドライブのカレントフォルダーからの名前 (\"C:名前\" の形) は使えません";
constexpr std::string_view kNoServerOrShare = "ネットワークの名前にサーバー名か共有名がありません";
constexpr std::string_view kDevice = "デバイスの名前 (\"\\\\.\\\" などで始まる名前) は開きません";
constexpr std::string_view kForbiddenCharacter =
    "名前に Windows が使えない文字 (: * ? \" < > | か制御文字) があります";

// Whether Windows forbids a character of part in one part of a name. A WTF-8 byte below 0x80
// is always a character of its own, never a piece of a longer one.
bool HasForbiddenCharacter(std::string_view part) {
    for (char c : part) {
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
        if (std::string_view(":*?\"<>|").find(c) != std::string_view::npos)
            return true;
    }
    return false;
}

// Where a name starts from: its root ("C:" or "\\server\share"; empty for a relative name) and
// the rest after it.
struct TRootedName {
    // RootOnly is a name starting with one separator, which takes the checksum folder's root but
    // not its folders; Relative takes both.
    enum Kind { Absolute, RootOnly, Relative, Unusable } kind;
    std::string root;
    std::string_view rest;
    std::string_view refusal = {};  // Unusable: why
};

TRootedName Refused(std::string_view refusal) {
    return {TRootedName::Unusable, {}, {}, refusal};
}

TRootedName SplitRoot(std::string_view name) {
    // "C:" alone or followed by a separator is absolute with root "C:"; "C:x" is refused.
    if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':') {
        if (name.size() > 2 && !IsSeparator(name[2]))
            return Refused(kDriveRelative);  // relative to that drive's current folder
        return {TRootedName::Absolute, std::string(name.substr(0, 2)), name.substr(2)};
    }
    // For "//srv/share/x" the parts are "srv", "share" and "x". rootLength = 2+3+1+5 = 11, rest is
    // "/x", and the root is respelt "\\srv\share".
    if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) {
        const std::vector<std::string_view> parts = Components(name.substr(2));
        const auto isServerOrShare = [](std::string_view part) {
            return !part.empty() && part != "." && part != "..";
        };
        // "\\srv" alone or "\\srv\.." has no usable share and is refused.
        if (parts.size() < 2 || !isServerOrShare(parts[0]) || !isServerOrShare(parts[1]))
            return Refused(kNoServerOrShare);
        if (HasForbiddenCharacter(parts[0]) || HasForbiddenCharacter(parts[1]))
            return Refused(kForbiddenCharacter);
        const std::size_t rootLength = 2 + parts[0].size() + 1 + parts[1].size();
        return {TRootedName::Absolute,
                "\\\\" + std::string(parts[0]) + "\\" + std::string(parts[1]),
                name.substr(rootLength)};
    }
    if (!name.empty() && IsSeparator(name[0]))
        return {TRootedName::RootOnly, {}, name};
    return {TRootedName::Relative, {}, name};
}

// "\\?\C:\x" and the ways to a share, "\\?\UNC\server\share\x" (also "\\.\UNC\..." and
// "\??\UNC\...", which reach the same server), in their plain spelling; none for other device
// forms.
std::optional<std::string_view> WithoutDevicePrefix(std::string_view name, std::string& storage) {
    // Anything shorter than four characters, or not starting with a separator, cannot carry a
    // device prefix and is returned unchanged.
    if (name.size() < 4 || !IsSeparator(name[0]))
        return name;
    // Only the first eight characters are respelt, so "//?/UNC/" matches the same as its backslash
    // form; substr tolerates shorter names.
    const std::string spelt = WithBackslashes(name.substr(0, 8));
    const bool literal = StartsWith(spelt, "\\\\?\\");
    if (!literal && !StartsWith(spelt, "\\\\.\\") && !StartsWith(spelt, "\\??\\"))
        return name;
    // "\\?\UNC\srv\share\x" becomes "\\srv\share\x" in storage, with "UNC" matched in any ASCII
    // case.
    if (spelt.size() == 8 && AsciiFolderNamesEqual(spelt.substr(4, 3), "UNC") && spelt[7] == '\\') {
        storage = "\\\\" + std::string(name.substr(8));
        return storage;
    }
    const std::string_view rest = name.substr(4);
    // Only the literal "\\?\" form keeps a drive name; "\\.\C:\x" and any other device form give
    // nullopt.
    if (literal && rest.size() >= 3 && IsAsciiLetter(rest[0]) && rest[1] == ':' &&
        IsSeparator(rest[2]))
        return rest;
    return std::nullopt;
}

// Appends the components of path to parts, resolving "." and ".." by name.
void AppendResolved(std::vector<std::string_view>& parts, std::string_view path) {
    for (std::string_view part : Components(path)) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // ".." with nothing left to remove is dropped, so "..\..\x" resolves to "x" directly
            // under the root.
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
}

}  // namespace

bool AsciiFolderNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

// "a\b\c" gives "a\b", "\x" gives an empty folder, and a name without separators gives empty too.
std::string_view FolderOf(std::string_view fileName) {
    for (std::size_t i = fileName.size(); i > 0; --i)
        if (IsSeparator(fileName[i - 1]))
            return fileName.substr(0, i - 1);
    return {};
}

std::string NameRelativeTo(std::string_view name, std::string_view folder,
                           const FolderNamesEqual& equal) {
    folder = TrimTrailingSeparators(folder);
    if (folder.empty())
        return WithBackslashes(name);
    // Folder by folder, so that the comparison sees whole names whatever their byte lengths.
    const std::vector<std::string_view> folderParts = Components(folder);
    const std::vector<std::string_view> nameParts = Components(name);
    // A name must have at least one component beyond the folder's to be relative to it.
    if (nameParts.size() <= folderParts.size())
        return WithBackslashes(name);
    std::size_t consumed = 0;
    for (std::size_t i = 0; i < folderParts.size(); ++i) {
        // Empty folder parts, as the two leading ones of a share, match only empty name parts;
        // equal never sees them.
        const bool same =
            folderParts[i].empty() ? nameParts[i].empty() : equal(nameParts[i], folderParts[i]);
        if (!same)
            return WithBackslashes(name);
        // Each component counts with its separator. For folder "C:\d" and name "C:\d\e\f.txt",
        // consumed = 3 + 2 = 5, and the rest "e\f.txt" is written as "e/f.txt".
        consumed += nameParts[i].size() + 1;
    }
    const std::string_view rest = name.substr(consumed);
    // The rest is empty for a name like "C:\d\" that ends right after the folder.
    if (rest.empty())
        return WithBackslashes(name);
    return WithSeparator(rest, '/');
}

std::optional<std::string> MachineOf(std::string_view name) {
    std::string storage;
    const std::optional<std::string_view> plain = WithoutDevicePrefix(name, storage);
    if (!plain)
        return std::nullopt;
    const TRootedName rooted = SplitRoot(*plain);
    // Only share roots name a machine; "\\srv\share\x" gives "srv", drive names give none.
    if (rooted.kind != TRootedName::Absolute || !StartsWith(rooted.root, "\\\\"))
        return std::nullopt;
    const std::string_view server = std::string_view(rooted.root).substr(2);
    return std::string(server.substr(0, server.find('\\')));
}

bool NamesAnotherMachine(std::string_view listed, std::string_view checksumFileName) {
    const std::optional<std::string> machine = MachineOf(listed);
    if (!machine)
        return false;
    const std::optional<std::string> home = MachineOf(checksumFileName);
    // A share name counts as another machine when the checksum file lies on no share or on a
    // server of another name, compared ignoring ASCII case.
    return !home || !AsciiFolderNamesEqual(*machine, *home);
}

TListedNameResolver::TListedNameResolver(std::string_view checksumFolder) {
    std::string storage;
    const std::optional<std::string_view> folder = WithoutDevicePrefix(checksumFolder, storage);
    // An unusable folder leaves root_ and folder_ empty, so a relative listed name resolves to
    // itself with its dots folded.
    const TRootedName base = folder ? SplitRoot(*folder) : Refused(kDevice);
    if (base.kind == TRootedName::Unusable)
        return;
    root_ = base.root;
    std::vector<std::string_view> parts;
    AppendResolved(parts, base.rest);
    folder_.assign(parts.begin(), parts.end());
}

std::optional<std::string> TListedNameResolver::Resolve(std::string_view listed) const {
    return ResolveOrRefuse(listed).fullName;
}

TResolvedName TListedNameResolver::ResolveOrRefuse(std::string_view listed) const {
    std::string plainStorage;
    const std::optional<std::string_view> plain = WithoutDevicePrefix(listed, plainStorage);
    if (!plain)
        return {std::nullopt, kDevice};
    if (plain->empty())
        return {std::nullopt, kEmptyName};
    const TRootedName name = SplitRoot(*plain);
    if (name.kind == TRootedName::Unusable)
        return {std::nullopt, name.refusal};
    // Every part as listed, also one that a later ".." takes away again.
    for (std::string_view part : Components(name.rest))
        if (HasForbiddenCharacter(part))
            return {std::nullopt, kForbiddenCharacter};

    const bool absolute = name.kind == TRootedName::Absolute;
    // Absolute names bring their own root; RootOnly and Relative names take the checksum folder's
    // root.
    const std::string& root = absolute ? name.root : root_;
    std::vector<std::string_view> parts;
    if (name.kind == TRootedName::Relative)
        parts.assign(folder_.begin(), folder_.end());
    AppendResolved(parts, name.rest);

    // With root "C:" and parts "d", "x" the result is "C:\d\x"; a RootOnly name with an empty
    // root_ still starts with "\", giving "\d\x".
    const bool fromRoot = !root.empty() || name.kind == TRootedName::RootOnly;
    std::string full = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0 || fromRoot)
            full += '\\';
        full += parts[i];
    }
    if (parts.empty())
        full += '\\';  // the root itself: never a file, and fails to open as one
    return {std::move(full), {}};
}

std::optional<std::string> ResolveListedName(std::string_view listed,
                                             std::string_view checksumFolder) {
    // A new resolver splits checksumFolder on every call; for many names from one folder, a single
    // TListedNameResolver does that work once.
    return TListedNameResolver(checksumFolder).Resolve(listed);
}
