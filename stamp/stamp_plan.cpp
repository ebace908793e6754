/*
 * Hands every dropped name in turn to WalkNamed, which appends to one plan.
 */
#include "stamp/stamp_plan.h"

std::vector<StampItem> PlanStamp(const TStrings& names, bool folderContents, TProgress& progress,
                                 const FolderListFailureListener& onListFailure) {
    std::vector<StampItem> plan;
    // One entry per name; a folder's contents grow the plan further.
    plan.reserve(static_cast<std::size_t>(names.Count()));
    for (int i = 0; i < names.Count(); ++i)
        WalkNamed(names[i], folderContents, plan, progress, onListFailure);
    return plan;
}
