#pragma once
#include "cmdline/command_line.h"
#include "cmdline/console_output.h"

// The outcome of a stamp command.
enum class TStampOutcome { AllStamped, SomeFailed, MomentRefused };

// Stamps every file and folder as a drop on the stamping area does, with the command's times
// and folder setting and the same messages; a name that fails is reported and the others are
// still stamped. A moment no file date can hold is refused before any file is opened.
TStampOutcome RunStampCommand(const TCommand& command, TCommandOutput& output);
