/*
 * Runs a command for the window program and finds a place for its lines. A standard handle that is
 * already usable is kept. For any that is not, the parent's console is attached and CONOUT$ is
 * used instead. Lines that TStandardOutput could not deliver anywhere are shown in one message box
 * after the command has finished.
 */
#include "cmdline/window_program_output.h"

#include <windows.h>

#include "cmdline/console_output.h"
#include "cmdline/run_command.h"
#include "files/handles.h"
#include "files/text_encoding.h"

namespace {

// Enough lines to read at a glance; a box taller than the screen hides its OK button.
constexpr std::size_t kLinesInTheBox = 30;

void ShowInABox(const std::vector<std::string>& lines, int exitCode) {
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < kLinesInTheBox; ++i)
        text += lines[i] + "\n";
    if (lines.size() > kLinesInTheBox)
        text += "... ほか " + std::to_string(lines.size() - kLinesInTheBox) + " 行\n";
    ::MessageBoxW(nullptr, Utf8ToWide(text).c_str(), L"Varrow",
                  MB_OK | (exitCode == kExitSuccess ? MB_ICONINFORMATION : MB_ICONSTOP));
}

}  // namespace

int RunCommandFromWindowProgram(const std::vector<std::string>& args) {
    HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    // Owns the CONOUT$ handle, which stays open until the command has run and is closed on return.
    UniqueFileHandle console;
    const bool outUsable = TStandardStream(out).Usable();
    const bool errUsable = TStandardStream(err).Usable();
    // The console is tried only when a handle is unusable; if attaching fails, out and err stay as
    // they were.
    if ((!outUsable || !errUsable) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        console.Reset(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
        if (!outUsable)
            out = console.Get();
        if (!errUsable)
            err = console.Get();
    }
    TStandardOutput output(out, err);
    const int exitCode = RunCommand(args, output);
    // Read after RunCommand returns, so the box holds every undelivered line from the whole run.
    if (!output.Undelivered().empty())
        ShowInABox(output.Undelivered(), exitCode);
    return exitCode;
}
