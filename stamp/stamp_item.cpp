#include "stamp/stamp_item.h"

#include "files/open_existing.h"

namespace {

struct OpenMode {
    DWORD access, share, flags;
};

OpenMode ModeFor(StampKind kind) {
    if (kind == StampKind::File)
        return {GENERIC_READ | GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL};
    // Only the attributes are opened, which no other program's open of the folder or link
    // conflicts with, so the sharing asks for nothing; a folder needs the backup flag to be
    // opened at all.
    return {FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            FILE_FLAG_BACKUP_SEMANTICS |
                (kind == StampKind::Link ? DWORD{FILE_FLAG_OPEN_REPARSE_POINT} : DWORD{0})};
}

// Whether a handle opened with FILE_FLAG_OPEN_REPARSE_POINT holds the link itself. Windows always
// opens the link so; Wine 8 opens a Unix symbolic link's target and reports its attributes.
bool HoldsTheLinkItself(HANDLE file) {
    FILE_ATTRIBUTE_TAG_INFO info;
    return ::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &info, sizeof info) &&
           (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

UniqueFileHandle PassOverFollowedLink(const StampItem& item, UniqueFileHandle file) {
    if (file && item.kind == StampKind::Link && !HoldsTheLinkItself(file.Get()))
        file.Reset();
    return file;
}

}  // namespace

UniqueFileHandle OpenForStamping(const StampItem& item) {
    const OpenMode mode = ModeFor(item.kind);
    return PassOverFollowedLink(item, OpenExisting(item.name, mode.access, mode.share, mode.flags));
}

UniqueFileHandle TryOpenForStamping(const StampItem& item, DWORD& code) {
    const OpenMode mode = ModeFor(item.kind);
    return PassOverFollowedLink(
        item, TryOpenExisting(item.name, mode.access, mode.share, mode.flags, code));
}
