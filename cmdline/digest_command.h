#pragma once
#include "cmdline/command_line.h"
#include "cmdline/console_output.h"

// One checksum line per file on standard output, the name as given; false when any file could
// not be read.
bool RunDigestCommand(const TCommand& command, TCommandOutput& output);
