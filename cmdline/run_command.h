#pragma once
// The command line's one entry: the words in, the lines out, an exit code back.
#include <string>
#include <vector>

#include "cmdline/console_output.h"

enum TExitCode : int {
    kExitSuccess = 0,  // everything succeeded
    kExitFailure = 1,  // a file failed, or a digest did not match
    kExitUsage = 2,    // the words make no command the program can run
};

// args: the words after the program's name, at least one.
int RunCommand(const std::vector<std::string>& args, TCommandOutput& output);

// The same on the standard handles: output that could not be written fails the command, so a
// script never takes a cut-off list for a whole one.
int RunCommand(const std::vector<std::string>& args, TStandardOutput& output);
