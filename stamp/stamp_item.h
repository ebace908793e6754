#pragma once
// One object a stamp drop sets the times of, and how it is opened for that.
#include <windows.h>

#include <string>

#include "files/handles.h"

enum class StampKind {
    // Opened for reading and writing with no sharing, as a dropped file always was: a file
    // another program has open is not stamped behind its back.
    File,
    // A folder's own times; its contents are untouched.
    Folder,
    // A junction or symbolic link met inside a folder, or dropped with the folders' contents:
    // the link itself, never what it points to.
    Link,
};

struct StampItem {
    std::string name;  // WTF-8, as dropped or joined from the folder listing
    StampKind kind;
    bool operator==(const StampItem&) const = default;
};

// Opens the object so that its times can be read and written. Raises EFOpenError with the
// open-failure message. For a link that the system opens only through to what it points to
// (Wine shows a Unix symbolic link that way), returns an empty handle: its times would be the
// target's, which may lie outside the dropped folder, so the link is passed over.
UniqueFileHandle OpenForStamping(const StampItem& item);
// The same without raising: an empty handle and the system's error code in code, 0 for a link
// passed over.
UniqueFileHandle TryOpenForStamping(const StampItem& item, DWORD& code);
