#include "cmdline/stamp_command.h"

#include "cmdline/each_name.h"
#include "framework/failure_tally.h"
#include "stamp/file_stamper.h"

TStampOutcome RunStampCommand(const TCommand& command, TCommandOutput& output) {
    // Every object is tried, also within a folder walked with /recurse, as touch goes on past
    // the names it cannot change; each failure is said on standard error as it happens.
    StampOptions options = command.stampOptions;
    options.goOnPastFailures = true;
    std::unique_ptr<TObjectTimes> times;
    try {
        times = ObjectTimesFor(command.stampSource, command.moment, options);
    } catch (const Exception& e) {
        ReportError(output, e.Message());
        return TStampOutcome::MomentRefused;
    }
    bool anyFailed = false;
    const bool allNamed = ForEachName(command.names, true, output, [&](const std::string& name) {
        try {
            StampObjects(TStringList{name}, *times, options, nullptr, NoProgress(), WriteFileTimes,
                         [&output](const std::string& message) { ReportError(output, message); });
        } catch (const EFailuresError&) {
            anyFailed = true;  // each said already
        }
    });
    return allNamed && !anyFailed ? TStampOutcome::AllStamped : TStampOutcome::SomeFailed;
}
