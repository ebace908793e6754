#pragma once
#include "cmdline/command_line.h"
#include "cmdline/console_output.h"

// The outcome of a stamp command.
enum class TStampOutcome { AllStamped, SomeFailed, MomentRefused };

// Stamps every file as a drop on the stamping area does, with the same messages; a file that
// fails is reported and the others are still stamped. A moment no file date can hold is refused
// before any file is opened.
TStampOutcome RunStampCommand(const TCommand& command, TCommandOutput& output);
