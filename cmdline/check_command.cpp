#include "cmdline/check_command.h"

#include "checksum/checksum_file.h"
#include "checksum/listed_files.h"
#include "cmdline/each_name.h"

bool RunCheckCommand(const TCommand& command, TCommandOutput& output) {
    bool allGood = true;
    const bool allRead = ForEachName(command.names, false, output, [&](const std::string& name) {
        const TChecklist checklist = ReadChecklistFile(name);
        const TCheckTally tally = VerifyListedFiles(
            checklist, [&output](const TChecklistItem& item, const TCheckResult& result) {
                output.Out(ScriptCheckLine(item, result));
            });
        if (!tally.AllGood())
            output.Err(CheckSummaryLine(tally));
        if (tally.mismatched != 0 || tally.unopenable != 0)
            allGood = false;
    });
    return allRead && allGood;
}
