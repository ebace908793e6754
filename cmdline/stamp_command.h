#pragma once
#include "cmdline/command_line.h"
#include "cmdline/console_output.h"

// The outcome of a stamp command.
enum class TStampOutcome { AllStamped, SomeFailed, MomentRefused };

// Stamps every file and folder as a drop on the stamping area does, with the command's times
// and folder setting and the same messages, going on past every failure as the window's
// "エラーがあっても続ける" does: each object that cannot be stamped and each folder that cannot
// be listed is one line on standard error, and everything else, inside a folder too, is still
// stamped. A moment no file date can hold, one the clock skips, or a reference file that cannot
// be read is refused before any file is opened.
TStampOutcome RunStampCommand(const TCommand& command, TCommandOutput& output);
