// The console twin, varrow.com: cmd and PowerShell find it before varrow.exe, wait for it, show
// its lines in order before the next prompt and take its exit code. Typed with no arguments it
// hands over to the window program beside it and returns at once, as starting varrow.exe does.
#include <windows.h>

#include "cmdline/command_arguments.h"
#include "cmdline/console_output.h"
#include "cmdline/each_name.h"
#include "cmdline/run_command.h"
#include "files/file_names.h"
#include "files/system_error.h"
#include "files/text_encoding.h"

namespace {

// The window program: this file's name with ".exe" for its extension.
int StartWindowProgram(TCommandOutput& output) {
    // WTF-8 from the system always converts back, unit for unit.
    std::wstring path = NameToWide(OwnProgramPath()).value_or(L"");
    const std::size_t dot = path.find_last_of(L".\\");
    if (dot != std::wstring::npos && path[dot] == L'.')
        path.resize(dot);
    path += L".exe";
    std::wstring commandLine = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process)) {
        ReportError(output,
                    FileErrorMessage(WideToUtf8(path), ::GetLastError(), "を起動できません"));
        return kExitFailure;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return kExitSuccess;
}

}  // namespace

int main() {
    const std::vector<std::string> args = CommandArguments();
    TStandardOutput output;
    if (args.empty())
        return StartWindowProgram(output);
    return RunCommand(args, output);
}
