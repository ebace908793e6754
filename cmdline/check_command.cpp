#include "cmdline/check_command.h"

#include "checksum/checksum_file.h"
#include "checksum/listed_files.h"
#include "cmdline/each_name.h"

bool RunCheckCommand(const TCommand& command, TCommandOutput& output) {
    bool allGood = true;
    const bool allRead =
        ForEachNamedItem(command.names, false, output, [&](const TNamedItem& named) {
            // As md5sum -c: relative names from the current folder, each printed as its line gives
            // it; why a file could not be checked, and a line that could not be read, on standard
            // error in the file's order.
            const TChecklist checklist =
                ReadChecklistFile(named.path, TListedNamesFrom::CurrentFolder);
            const TCheckTally tally = VerifyListedFiles(
                checklist,
                [&output](const TChecklistItem& item, const TCheckResult& result) {
                    if (result.outcome == TCheckOutcome::Unopenable)
                        output.Err(ScriptUnopenedLine(item, result));
                    output.Out(ScriptCheckLine(item, result));
                },
                [&output, &named](const TUnreadableLine& line) {
                    output.Err(ScriptUnreadableLine(named.name, line));
                });
            if (!tally.AllGood())
                output.Err(CheckSummaryLine(tally));
            if (tally.mismatched != 0 || tally.unopenable != 0)
                allGood = false;
        });
    return allRead && allGood;
}
