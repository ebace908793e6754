#include <windows.h>

#include "app/startup.h"
#include "cmdline/command_arguments.h"
#include "cmdline/command_line.h"
#include "cmdline/window_program_output.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::vector<std::string> args = CommandArguments();
    // Names alone are what the shell starts a program with: files dropped on its icon, sent to
    // it, or opened with it. They go to the window; a switch makes a command.
    if (args.empty() || IsNamesOnly(args))
        return RunVarrow(args);
    if (const std::optional<std::vector<std::string>> checksumFiles = WindowVerifyNames(args))
        return RunVarrow({}, *checksumFiles);
    return RunCommandFromWindowProgram(args);
}
