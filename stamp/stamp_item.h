#pragma once
// One object a stamp drop sets the times of, and how it is opened for that.
#include <windows.h>

#include <string>

#include "files/folder_walk.h"
#include "files/handles.h"

// A file is opened for reading and writing with no sharing, as a dropped file always was: a
// file another program has open is not stamped behind its back. A folder gets its own times, its
// contents untouched; a link (met inside a folder, or dropped with the folders' contents) is
// stamped itself, never what it points to.
using StampKind = TObjectKind;
using StampItem = TWalkedObject;

// Opens the object so that its times can be read and written. Raises EFOpenError with the
// open-failure message. For a link that the system opens only through to what it points to
// (Wine shows a Unix symbolic link that way), returns an empty handle: its times would be the
// target's, which may lie outside the dropped folder, so the link is passed over.
UniqueFileHandle OpenForStamping(const StampItem& item);
// The same without raising: an empty handle and the system's error code in code, 0 for a link
// passed over.
UniqueFileHandle TryOpenForStamping(const StampItem& item, DWORD& code);
