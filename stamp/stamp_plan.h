#pragma once
// Which objects a stamp drop sets the times of, and in which order.
#include <vector>

#include "framework/exceptions.h"
#include "framework/progress.h"
#include "framework/string_list.h"
#include "stamp/stamp_item.h"

// A folder's contents could not be listed.
class EFolderListError : public EFileError {
    using EFileError::EFileError;
};

// Each dropped name in list order: a folder as a folder, anything else as a file. With
// folderContents, a dropped folder comes after everything inside it, depth first: in each folder
// its files and links, then each subfolder's contents followed by the subfolder itself, each in
// name order (NameListsBefore). Links, dropped ones as those inside, are listed as links and never
// entered, so the walk stays inside the folders the user gave and cannot loop. Gives progress a
// turn at every entry (Advance(0)), so a long listing can be stopped; nothing has been changed by
// then.
std::vector<StampItem> PlanStamp(const TStrings& names, bool folderContents,
                                 TProgress& progress = NoProgress());
