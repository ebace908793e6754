#pragma once
// The command line run by the window program, varrow.exe. A GUI-subsystem program has no
// console of its own and the shell does not wait for it, so its lines go where they can: to
// handles the caller redirected, else to the console of the program that started it, else
// (started from a shortcut or the Run box) into one message box at the end.
#include <string>
#include <vector>

// Runs the command and returns its exit code.
int RunCommandFromWindowProgram(const std::vector<std::string>& args);
