#pragma once
// The loop every command runs over its names: each failure is reported and the rest go on,
// as md5sum and touch do.
#include <functional>
#include <string>
#include <vector>

#include "cmdline/console_output.h"

// What one name of the arguments stands for, in their order: a name (wildcards expanded), or
// the message of a pattern that matched nothing or could not be read.
struct TNamedItem {
    std::string name;
    std::string error;  // empty for a name
};

std::vector<TNamedItem> ExpandNames(const std::vector<std::string>& arguments, bool withFolders);

// Calls act for every name the arguments stand for (wildcards expanded). A failure, an
// Exception raised by act or a pattern that matches nothing, goes to standard error in the
// words the window shows; returns false when there was any.
bool ForEachName(const std::vector<std::string>& arguments, bool withFolders,
                 TCommandOutput& output, const std::function<void(const std::string&)>& act);

// An error as the window's message box words it.
void ReportError(TCommandOutput& output, const std::string& message);
