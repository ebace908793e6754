/*
 * Turns a command's arguments into named items and runs an action on each, so that one bad name or
 * failed action is reported and the rest still run. ExpandNames expands wildcards through
 * ExpandArgument and resolves each name to its exact path. It drops any path that reaches the
 * command's own output files, and a pattern that throws becomes an item carrying its message.
 * ForEachNamedItem reports those error items, calls act on the others, catches its Exception, and
 * folds every failure into one false result; ForEachName wraps it for callers that want only the
 * path.
 */
#include "cmdline/each_name.h"

#include <algorithm>

#include "cmdline/wildcards.h"
#include "files/file_identity.h"
#include "files/file_names.h"
#include "base/exceptions.h"
#include "framework/message_text.h"

// WithFullStop ends the message with a full stop before it goes to standard error.
void ReportError(TCommandOutput& output, const std::string& message) {
    output.Err(WithFullStop(message));
}

void ReportItemError(TCommandOutput& output, const TNamedItem& item) {
    if (item.errorIsLine)
        output.Err(item.error);
    else
        ReportError(output, item.error);
}

bool TOwnOutputFiles::Reaches(const std::string& path) const {
    // With no output files the lookup below is skipped, and every path is kept.
    if (files_.empty())
        return false;  // a console or a pipe: no file to look up
    // A path whose identity cannot be taken, such as a file that does not exist yet, is never
    // treated as output, so it stays among the items and fails later where it is opened.
    const std::optional<TFileIdentity> identity = IdentityOfName(path);
    return identity && std::find(files_.begin(), files_.end(), *identity) != files_.end();
}

std::vector<TNamedItem> ExpandNames(const std::vector<std::string>& arguments, bool withFolders,
                                    const TCommandOutput& output) {
    // Built once per call, so the output files' identities are taken once for all arguments.
    const TOwnOutputFiles ownOutput(output);
    std::vector<TNamedItem> items;
    for (const std::string& argument : arguments) {
        try {
            for (std::string& name : ExpandArgument(argument, withFolders)) {
                std::string path = ExactPathOfTypedName(name);
                // The resolved path is compared, not the name as typed, so a differently spelt
                // name of the same output file is still passed over.
                if (!ownOutput.Reaches(path))
                    items.push_back({std::move(name), std::move(path), {}});
            }
        } catch (const Exception& e) {
            // An Exception from expanding or resolving becomes one error item at that argument's
            // place; errorIsLine stays false, so it is worded through ReportError.
            items.push_back({{}, {}, e.Message()});
        }
    }
    return items;
}

bool ForEachName(const std::vector<std::string>& arguments, bool withFolders,
                 TCommandOutput& output, const std::function<void(const std::string&)>& act) {
    return ForEachNamedItem(arguments, withFolders, output,
                            [&act](const TNamedItem& item) { act(item.path); });
}

bool ForEachNamedItem(const std::vector<std::string>& arguments, bool withFolders,
                      TCommandOutput& output, const std::function<void(const TNamedItem&)>& act) {
    // Stays true only when no item carried an error and no act threw.
    bool allDone = true;
    // Every argument is expanded before act runs on the first item.
    for (const TNamedItem& item : ExpandNames(arguments, withFolders, output)) {
        if (!item.error.empty()) {
            ReportItemError(output, item);
            allDone = false;
            continue;
        }
        // Only Exception is caught here; any other exception leaves the loop and goes to the
        // caller.
        try {
            act(item);
        } catch (const Exception& e) {
            ReportError(output, e.Message());
            allDone = false;
        }
    }
    return allDone;
}
