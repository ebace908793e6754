/*
 * Parses the words into a command and dispatches it by kind, turning each command's result into an
 * exit code. A usage error is reported with the usage text on standard error and exit code 2. Any
 * std::exception thrown while a command runs becomes a message and exit code 1. The
 * TStandardOutput overload also turns a success into a failure when the output could not be
 * written.
 */
#include "cmdline/run_command.h"

#include <exception>

#include "cmdline/check_command.h"
#include "cmdline/command_line.h"
#include "cmdline/digest_command.h"
#include "cmdline/each_name.h"
#include "cmdline/stamp_command.h"
#include "cmdline/usage.h"

namespace {

// write picks Out or Err, so the same lines serve /? on standard output and a usage error on
// standard error.
void WriteUsage(TCommandOutput& output, void (TCommandOutput::*write)(std::string_view)) {
    for (std::string_view line : UsageLines())
        (output.*write)(line);
}

int Run(const TCommand& command, TCommandOutput& output) {
    switch (command.kind) {
        case TCommandKind::Usage:
            WriteUsage(output, &TCommandOutput::Out);
            return kExitSuccess;
        case TCommandKind::Digest:
            return RunDigestCommand(command, output) ? kExitSuccess : kExitFailure;
        case TCommandKind::Stamp:
            // A refused moment exits with 2, the same code as a usage error.
            switch (RunStampCommand(command, output)) {
                case TStampOutcome::AllStamped:
                    return kExitSuccess;
                case TStampOutcome::SomeFailed:
                    return kExitFailure;
                case TStampOutcome::MomentRefused:
                    return kExitUsage;
            }
            // Reached only if RunStampCommand returns a value outside its three; it falls to the
            // usage code below.
            break;
        case TCommandKind::Check:
            return RunCheckCommand(command, output) ? kExitSuccess : kExitFailure;
    }
    return kExitUsage;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, TCommandOutput& output) {
    TCommand command;
    try {
        command = ParseCommand(args);
    } catch (const EUsageError& e) {
        ReportError(output, e.Message());
        // An empty line between the error message and the usage text.
        output.Err("");
        WriteUsage(output, &TCommandOutput::Err);
        return kExitUsage;
    }
    try {
        return Run(command, output);
    } catch (const std::exception& e) {
        // Out of memory, or a fault of our own: still a message and a failing exit code.
        ReportError(output, e.what());
        return kExitFailure;
    }
}

int RunCommand(const std::vector<std::string>& args, TStandardOutput& output) {
    // The cast selects the TCommandOutput overload instead of calling this one again.
    const int exitCode = RunCommand(args, static_cast<TCommandOutput&>(output));
    // Only a success is changed: exit 0 with a failed write becomes 1, while an exit of 1 or 2
    // keeps its own value.
    return exitCode == kExitSuccess && output.WriteFailed() ? kExitFailure : exitCode;
}
