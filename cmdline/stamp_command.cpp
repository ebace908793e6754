#include "cmdline/stamp_command.h"

#include "cmdline/each_name.h"
#include "framework/failure_tally.h"
#include "stamp/file_stamper.h"

TStampOutcome RunStampCommand(const TCommand& command, TCommandOutput& output) {
    std::uint32_t packed;
    try {
        packed = PackStampMoment(command.moment);
    } catch (const EStampRangeError& e) {
        ReportError(output, e.Message());
        return TStampOutcome::MomentRefused;
    }
    // Every object is tried, also within a folder walked with /recurse, as touch goes on past
    // the names it cannot change; each failure is said on standard error as it happens.
    StampOptions options = command.stampOptions;
    options.goOnPastFailures = true;
    bool anyFailed = false;
    const bool allNamed = ForEachName(command.names, true, output, [&](const std::string& name) {
        try {
            StampObjects(TStringList{name}, packed, options, nullptr, NoProgress(), SetAllFileTimes,
                         [&output](const std::string& message) { ReportError(output, message); });
        } catch (const EFailuresError&) {
            anyFailed = true;  // each said already
        }
    });
    return allNamed && !anyFailed ? TStampOutcome::AllStamped : TStampOutcome::SomeFailed;
}
