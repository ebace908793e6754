#include "cmdline/each_name.h"

#include "cmdline/wildcards.h"
#include "framework/exceptions.h"
#include "framework/message_text.h"

void ReportError(TCommandOutput& output, const std::string& message) {
    output.Err(WithFullStop(message));
}

std::vector<TNamedItem> ExpandNames(const std::vector<std::string>& arguments, bool withFolders) {
    std::vector<TNamedItem> items;
    for (const std::string& argument : arguments) {
        try {
            for (std::string& name : ExpandArgument(argument, withFolders))
                items.push_back({std::move(name), {}});
        } catch (const Exception& e) {
            items.push_back({{}, e.Message()});
        }
    }
    return items;
}

bool ForEachName(const std::vector<std::string>& arguments, bool withFolders,
                 TCommandOutput& output, const std::function<void(const std::string&)>& act) {
    bool allDone = true;
    for (const TNamedItem& item : ExpandNames(arguments, withFolders)) {
        std::string error = item.error;
        if (error.empty()) {
            try {
                act(item.name);
                continue;
            } catch (const Exception& e) {
                error = e.Message();
            }
        }
        ReportError(output, error);
        allDone = false;
    }
    return allDone;
}
