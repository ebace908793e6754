#include "cmdline/each_name.h"

#include "cmdline/wildcards.h"
#include "framework/exceptions.h"
#include "framework/message_text.h"

void ReportError(TCommandOutput& output, const std::string& message) {
    output.Err(WithFullStop(message));
}

bool ForEachName(const std::vector<std::string>& arguments, bool withFolders,
                 TCommandOutput& output, const std::function<void(const std::string&)>& act) {
    bool allDone = true;
    for (const std::string& argument : arguments) {
        std::vector<std::string> names;
        try {
            names = ExpandArgument(argument, withFolders);
        } catch (const Exception& e) {
            ReportError(output, e.Message());
            allDone = false;
            continue;
        }
        for (const std::string& name : names) {
            try {
                act(name);
            } catch (const Exception& e) {
                ReportError(output, e.Message());
                allDone = false;
            }
        }
    }
    return allDone;
}
