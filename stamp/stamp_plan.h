#pragma once
// Which objects a stamp drop sets the times of, and in which order.
#include <vector>

#include "base/progress.h"
#include "framework/string_list.h"
#include "stamp/stamp_item.h"

// Each dropped name in list order, as WalkNamed finds it (with folderContents, a dropped folder
// after everything inside it). Gives progress a turn at every entry, so a long listing can be
// stopped; nothing has been changed by then. Raises EFolderListError, or with onListFailure
// tells it each folder that cannot be listed and goes on (WalkNamed).
std::vector<StampItem> PlanStamp(const TStrings& names, bool folderContents,
                                 TProgress& progress = NoProgress(),
                                 const FolderListFailureListener& onListFailure = {});
