#pragma once
#include "cmdline/command_line.h"
#include "cmdline/console_output.h"

// One checksum line per file on standard output, the name as given; with an expected digest,
// after each line md5sum -c's "name: OK" or "name: FAILED". False when any file could not be
// read or did not match.
bool RunDigestCommand(const TCommand& command, TCommandOutput& output);
