#pragma once
#include "cmdline/command_line.h"
#include "cmdline/console_output.h"

// Verifies each checksum file as the window's verification does, printing md5sum -c's line per
// listed file on standard output and, for a checksum file with failures or unreadable lines,
// the window's summary on standard error. False when a checksum file could not be read, or a
// listed file did not match or could not be read. Unreadable lines alone only warn, as with
// md5sum -c, so that a comment in a form nobody foresaw does not fail a script.
bool RunCheckCommand(const TCommand& command, TCommandOutput& output);
