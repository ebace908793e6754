#pragma once
#include "cmdline/command_line.h"
#include "cmdline/console_output.h"

// Verifies each checksum file as md5sum -c does: relative names are looked up from the current
// folder, and each listed file gets md5sum -c's line on standard output, its name as listed.
// Standard error gets, in the file's order, why a file could not be checked and each line that
// could not be read (with its number and why), and, for a checksum file with failures or
// unreadable lines, the window's summary. False when a checksum file could not be read, or a
// listed file did not match or could not be read. Unreadable lines alone only warn, as with
// md5sum -c, so that a comment in a form nobody foresaw does not fail a script.
//
// The command's options (TCheckOptions) change this as md5sum -c's do: /quiet leaves out the OK
// lines; /status every line but why a file could not be read (as md5sum -c still says it), and
// the unreadable lines unless /warn; /strict fails the run for an unreadable line;
// /ignore-missing passes over, uncounted, a listed file that is not there, and fails a checksum
// file of which no file was verified.
bool RunCheckCommand(const TCommand& command, TCommandOutput& output);
