#include "cmdline/check_command.h"

#include "checksum/checksum_file.h"
#include "checksum/listed_files.h"
#include "cmdline/each_name.h"

namespace {

// Whether options make md5sum -c pass over a result: a file that is not there, with
// --ignore-missing.
bool PassedOver(const TCheckResult& result, const TCheckOptions& options) {
    return options.ignoreMissing && result.outcome == TCheckOutcome::Unopenable && result.missing;
}

// The line on standard output for a result, if options let it be written.
bool Printed(const TCheckResult& result, const TCheckOptions& options) {
    return !options.status && !(options.quiet && result.outcome == TCheckOutcome::Match);
}

}  // namespace

bool RunCheckCommand(const TCommand& command, TCommandOutput& output) {
    const TCheckOptions& options = command.checkOptions;
    bool allGood = true;
    const bool allRead =
        ForEachNamedItem(command.names, false, output, [&](const TNamedItem& named) {
            // As md5sum -c: relative names from the current folder, each printed as its line gives
            // it; why a file could not be checked, and a line that could not be read, on standard
            // error in the file's order.
            const TChecklist checklist =
                ReadChecklistFile(named.path, TListedNamesFrom::CurrentFolder);
            TCheckTally tally;
            const TCheckTally all = VerifyListedFiles(
                checklist,
                [&](const TChecklistItem& item, const TCheckResult& result) {
                    if (PassedOver(result, options))
                        return;
                    tally.Add(result);
                    // md5sum -c says why a file could not be read even with --status.
                    if (result.outcome == TCheckOutcome::Unopenable)
                        output.Err(ScriptUnopenedLine(item, result));
                    if (Printed(result, options))
                        output.Out(ScriptCheckLine(item, result));
                },
                [&](const TUnreadableLine& line) {
                    if (!options.status || options.warn)
                        output.Err(ScriptUnreadableLine(named.name, line));
                });
            tally.unreadableLines = all.unreadableLines;
            if (!tally.AllGood() && !options.status)
                output.Err(CheckSummaryLine(tally));
            const std::size_t verified = tally.matched + tally.mismatched + tally.unopenable;
            if (options.ignoreMissing && verified == 0) {
                output.Err(named.name + ": 検証したファイルがありません");
                allGood = false;
            }
            if (tally.mismatched != 0 || tally.unopenable != 0 ||
                (options.strict && tally.unreadableLines != 0))
                allGood = false;
        });
    return allRead && allGood;
}
