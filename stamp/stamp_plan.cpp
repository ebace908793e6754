#include "stamp/stamp_plan.h"

#include <windows.h>

#include <algorithm>

#include "files/file_names.h"
#include "files/handles.h"
#include "framework/system_error.h"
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

// What a dropped or named object is. A link is told as in a folder's listing (its tag comes
// only with the listing's entry for it), and only where links are to be told apart: with the
// folder's contents, a link to a folder would otherwise be walked into.
StampKind KindOfNamed(const std::string& name, bool tellLinks) {
    const std::optional<std::wstring> wide = NameToWide(name);
    if (!wide)
        return StampKind::File;  // opened as a file, which reports the name
    const std::wstring path = OpenablePath(*wide);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return StampKind::File;
    if (tellLinks && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW found;
        const UniqueFindHandle entry(::FindFirstFileW(path.c_str(), &found));
        if (!entry || IsLink(found))
            return StampKind::Link;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? StampKind::Folder : StampKind::File;
}

[[noreturn]] void RaiseListError(const std::string& folder, DWORD code) {
    throw EFolderListError(FileErrorMessage(folder, code, "の中を読み込めません"), code);
}

// Adds the folder's files and links to plan and returns its subfolders, both in name order
// (NameListsBefore), whatever order the file system lists them in.
std::vector<std::string> ListFolder(const std::string& folder, std::vector<StampItem>& plan,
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
        StampKind kind;
    };
    std::vector<Entry> entries;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const StampKind kind = IsLink(found) ? StampKind::Link
                               : (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                                   ? StampKind::Folder
                                   : StampKind::File;
        entries.push_back({std::wstring(name), kind});
        progress.Advance(0);
    } while (::FindNextFileW(find.Get(), &found));
    if (const DWORD code = ::GetLastError(); code != ERROR_NO_MORE_FILES)
        RaiseListError(folder, code);
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return NameListsBefore(a.name, b.name); });
    for (Entry& entry : entries) {
        std::string path = Join(folder, WideToUtf8(entry.name));
        if (entry.kind == StampKind::Folder)
            subfolders.push_back(std::move(path));
        else
            plan.push_back({std::move(path), entry.kind});
    }
    return subfolders;
}

// Depth first without recursion: a tree may be nested as deep as the longest path allows, far
// deeper than the stack.
void PlanFolderWithContents(const std::string& root, std::vector<StampItem>& plan,
                            TProgress& progress) {
    struct Level {
        std::string folder;
        std::vector<std::string> subfolders;
        std::size_t next = 0;
    };
    std::vector<Level> levels;
    levels.push_back({root, ListFolder(root, plan, progress)});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next < level.subfolders.size()) {
            std::string sub = std::move(level.subfolders[level.next++]);
            std::vector<std::string> subfolders = ListFolder(sub, plan, progress);
            levels.push_back({std::move(sub), std::move(subfolders)});
        } else {
            plan.push_back({std::move(level.folder), StampKind::Folder});
            levels.pop_back();
        }
    }
}

}  // namespace

std::vector<StampItem> PlanStamp(const TStrings& names, bool folderContents, TProgress& progress) {
    std::vector<StampItem> plan;
    plan.reserve(static_cast<std::size_t>(names.Count()));
    for (int i = 0; i < names.Count(); ++i) {
        const StampKind kind = KindOfNamed(names[i], folderContents);
        if (kind == StampKind::Folder && folderContents)
            PlanFolderWithContents(names[i], plan, progress);
        else
            plan.push_back({names[i], kind});
    }
    return plan;
}
