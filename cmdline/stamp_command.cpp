#include "cmdline/stamp_command.h"

#include "cmdline/each_name.h"
#include "stamp/file_stamper.h"

TStampOutcome RunStampCommand(const TCommand& command, TCommandOutput& output) {
    // The same pickers a drop composes its moment from, both holding the moment given.
    const TDateTimePicker datePicker(command.moment);
    TDateTimePicker timePicker(command.moment);
    try {
        // No names: only the moment is checked, as a drop checks it before its first file.
        StampFiles(TStringList{}, datePicker, timePicker);
    } catch (const EStampRangeError& e) {
        ReportError(output, e.Message());
        return TStampOutcome::MomentRefused;
    }
    const bool allStamped = ForEachName(command.names, true, output, [&](const std::string& name) {
        StampFiles(TStringList{name}, datePicker, timePicker);
    });
    return allStamped ? TStampOutcome::AllStamped : TStampOutcome::SomeFailed;
}
