#include "cmdline/each_name.h"

#include <algorithm>

#include "cmdline/wildcards.h"
#include "files/file_identity.h"
#include "files/file_names.h"
#include "base/exceptions.h"
#include "framework/message_text.h"

void ReportError(TCommandOutput& output, const std::string& message) {
    output.Err(WithFullStop(message));
}

std::vector<TNamedItem> ExpandNames(const std::vector<std::string>& arguments, bool withFolders,
                                    const TCommandOutput& output) {
    const std::vector<TFileIdentity> outputFiles = output.OutputFiles();
    const auto isOutput = [&](const std::string& path) {
        if (outputFiles.empty())
            return false;  // a console or a pipe: no file to look up
        const std::optional<TFileIdentity> identity = IdentityOfName(path);
        return identity &&
               std::find(outputFiles.begin(), outputFiles.end(), *identity) != outputFiles.end();
    };
    std::vector<TNamedItem> items;
    for (const std::string& argument : arguments) {
        try {
            for (std::string& name : ExpandArgument(argument, withFolders)) {
                std::string path = ExactPathOfTypedName(name);
                if (!isOutput(path))
                    items.push_back({std::move(name), std::move(path), {}});
            }
        } catch (const Exception& e) {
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
    bool allDone = true;
    for (const TNamedItem& item : ExpandNames(arguments, withFolders, output)) {
        std::string error = item.error;
        if (error.empty()) {
            try {
                act(item);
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
