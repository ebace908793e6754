#include "files/folder_walk.h"

#include <windows.h>

#include <algorithm>

#include "files/file_names.h"
#include "files/handles.h"
#include "files/system_error.h"
#include "files/text_encoding.h"

namespace {

std::string Join(const std::string& folder, const std::string& name) {
    // A drive's root already ends in its separator.
    return folder.ends_with('\\') || folder.ends_with('/') ? folder + name : folder + "\\" + name;
}

// Junctions, symbolic links and mount points stand for another place; other reparse points
// (deduplicated or cloud files) are the object itself and are stamped as such. A reparse point
// without its tag (Wine 8 shows Unix symbolic links so) is taken for a link: what cannot be told
// apart is never followed.
bool IsLink(const WIN32_FIND_DATAW& found) {
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           (found.dwReserved0 == 0 || IsReparseTagNameSurrogate(found.dwReserved0));
}

std::int64_t SizeOf(DWORD high, DWORD low) {
    return static_cast<std::int64_t>(high) << 32 | low;
}

// What a dropped or named object is, and a file's size. A link is told as in a folder's listing
// (its tag comes only with the listing's entry for it), and only where links are to be told
// apart: with the folder's contents, a link to a folder would otherwise be walked into.
TWalkedObject ObjectNamed(const std::string& name, bool tellLinks) {
    const std::optional<std::wstring> wide = NameToWide(name);
    if (!wide)
        return {name, TObjectKind::File};  // opened as a file, which reports the name
    const std::wstring path = OpenablePath(*wide);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return {name, TObjectKind::File};
    const DWORD attributes = data.dwFileAttributes;
    if (tellLinks && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW found;
        const UniqueFindHandle entry(::FindFirstFileW(path.c_str(), &found));
        if (!entry || IsLink(found))
            return {name, TObjectKind::Link};
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return {name, TObjectKind::Folder};
    return {name, TObjectKind::File, SizeOf(data.nFileSizeHigh, data.nFileSizeLow)};
}

[[noreturn]] void RaiseListError(const std::string& folder, DWORD code) {
    throw EFolderListError(FileErrorMessage(folder, code, "の中を読み込めません"), code);
}

// Adds the folder's files and links to objects and returns its subfolders, both in name order
// (NameListsBefore), whatever order the file system lists them in.
std::vector<std::string> ListFolder(const std::string& folder, std::vector<TWalkedObject>& objects,
                                    TProgress& progress) {
    const std::optional<std::wstring> pattern = NameToWide(Join(folder, "*"));
    if (!pattern)
        RaiseListError(folder, ERROR_INVALID_NAME);
    WIN32_FIND_DATAW found;
    UniqueFindHandle find(::FindFirstFileW(OpenablePath(*pattern).c_str(), &found));
    std::vector<std::string> subfolders;
    if (!find) {
        // A drive's root has no "." entry, so an empty one has nothing at all.
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND)
            return subfolders;
        RaiseListError(folder, code);
    }
    struct Entry {
        std::wstring name;
        TObjectKind kind;
        std::int64_t size;
    };
    std::vector<Entry> entries;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const TObjectKind kind = IsLink(found) ? TObjectKind::Link
                                 : (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                                     ? TObjectKind::Folder
                                     : TObjectKind::File;
        entries.push_back(
            {std::wstring(name), kind,
             kind == TObjectKind::File ? SizeOf(found.nFileSizeHigh, found.nFileSizeLow) : -1});
        progress.Advance(0);
    } while (::FindNextFileW(find.Get(), &found));
    if (const DWORD code = ::GetLastError(); code != ERROR_NO_MORE_FILES)
        RaiseListError(folder, code);
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return NameListsBefore(a.name, b.name); });
    for (Entry& entry : entries) {
        std::string path = Join(folder, WideToUtf8(entry.name));
        if (entry.kind == TObjectKind::Folder)
            subfolders.push_back(std::move(path));
        else
            objects.push_back({std::move(path), entry.kind, entry.size});
    }
    return subfolders;
}

// Depth first without recursion: a tree may be nested as deep as the longest path allows, far
// deeper than the stack.
void WalkFolderWithContents(const std::string& root, std::vector<TWalkedObject>& objects,
                            TProgress& progress, const FolderListFailureListener& onListFailure) {
    // A listing adds nothing to objects until it has listed the whole folder.
    const auto list = [&](const std::string& folder) {
        if (!onListFailure)
            return ListFolder(folder, objects, progress);
        try {
            return ListFolder(folder, objects, progress);
        } catch (const EFolderListError& e) {
            onListFailure(e);
            return std::vector<std::string>();
        }
    };
    struct Level {
        std::string folder;
        std::vector<std::string> subfolders;
        std::size_t next = 0;
    };
    std::vector<Level> levels;
    levels.push_back({root, list(root)});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next < level.subfolders.size()) {
            std::string sub = std::move(level.subfolders[level.next++]);
            std::vector<std::string> subfolders = list(sub);
            levels.push_back({std::move(sub), std::move(subfolders)});
        } else {
            objects.push_back({std::move(level.folder), TObjectKind::Folder});
            levels.pop_back();
        }
    }
}

}  // namespace

void WalkNamed(const std::string& name, bool folderContents, std::vector<TWalkedObject>& objects,
               TProgress& progress, const FolderListFailureListener& onListFailure) {
    TWalkedObject named = ObjectNamed(name, folderContents);
    if (named.kind == TObjectKind::Folder && folderContents)
        WalkFolderWithContents(name, objects, progress, onListFailure);
    else
        objects.push_back(std::move(named));
}
