#include "cmdline/stamp_command.h"

#include "cmdline/each_name.h"
#include "stamp/file_stamper.h"

TStampOutcome RunStampCommand(const TCommand& command, TCommandOutput& output) {
    std::uint32_t packed;
    try {
        packed = PackStampMoment(command.moment);
    } catch (const EStampRangeError& e) {
        ReportError(output, e.Message());
        return TStampOutcome::MomentRefused;
    }
    // One name at a time, so that a name that fails does not keep the others from their stamp;
    // within a folder walked with /recurse, the first failure ends that folder, as in a drop.
    const bool allStamped = ForEachName(command.names, true, output, [&](const std::string& name) {
        StampObjects(TStringList{name}, packed, command.stampOptions);
    });
    return allStamped ? TStampOutcome::AllStamped : TStampOutcome::SomeFailed;
}
