#include <windows.h>

#include "app/startup.h"
#include "cmdline/command_arguments.h"
#include "cmdline/window_program_output.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::vector<std::string> args = CommandArguments();
    return args.empty() ? RunVarrow() : RunCommandFromWindowProgram(args);
}
