#pragma once
// What a name given by the user stands for in the file system: the object itself, or a folder
// with everything inside it. The one walk that stamping, digests and the command line share.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/progress.h"

enum class TObjectKind {
    File,
    // A folder: its own times and identity; its contents are walked only when asked for.
    Folder,
    // A junction, symbolic link or mount point: it stands for another place, so it is listed as
    // itself and never entered.
    Link,
};

struct TWalkedObject {
    std::string name;  // WTF-8, as given or joined from the folder listing
    TObjectKind kind;
    // A file's size as the listing saw it, so that nobody need ask again; -1 where unknown.
    std::int64_t size = -1;
    // The same object: its name and kind (a size is only what one look saw).
    bool operator==(const TWalkedObject& other) const {
        return name == other.name && kind == other.kind;
    }
};

// A folder's contents could not be listed.
class EFolderListError : public EFileError {
    using EFileError::EFileError;
};

// Appends what name stands for to objects: a folder as a folder, anything else as a file (a
// name that does not exist too, so that opening it reports the name). With folderContents, a
// folder comes after everything inside it, depth first: in each folder its files and links,
// then each subfolder's contents followed by the subfolder itself, each in name order
// (NameListsBefore). Links, the named one as those inside, are listed as links and never
// entered, so the walk stays inside the folders the user gave and cannot loop. Gives progress a
// turn at every entry (Advance(0)), so a long listing can be stopped. Raises EFolderListError,
// with the system's code, for a folder that cannot be listed; with onListFailure, that folder's
// failure goes to it instead and the walk goes on with the rest, the folder itself still listed
// (its own times can still be set), with nothing of its contents.
using FolderListFailureListener = std::function<void(const EFolderListError& failure)>;
void WalkNamed(const std::string& name, bool folderContents, std::vector<TWalkedObject>& objects,
               TProgress& progress = NoProgress(),
               const FolderListFailureListener& onListFailure = {});
