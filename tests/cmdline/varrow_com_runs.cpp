/*
 * Starts the real programs the way cmd starts them and reads back what they wrote. RunFromBatch
 * writes a batch file that runs the program with its output and error sent to files and then
 * echoes %ERRORLEVEL% into a third file. RunToEnd runs cmd on that batch in the given folder and
 * waits, and the three files become an Outcome. The remaining helpers lay out the fixtures and
 * build the expected text.
 */
#include "tests/cmdline/varrow_com_runs.h"

#include <gtest/gtest.h>

#include "cmdline_fixtures.h"
#include "files/text_encoding.h"
#include "tests/support/gui.h"

std::string ProgramFolder() {
    // The path of a file "x" beside the tests; cutting that one character leaves the folder with
    // its separator, so callers append a program name directly.
    const std::string beside = BesideTheTests("x");
    return beside.substr(0, beside.size() - 1);
}

int RunToEnd(std::wstring commandLine, const std::string& folder, HANDLE output) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (output != nullptr) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output;
        startup.hStdError = output;
    }
    PROCESS_INFORMATION process{};
    const std::wstring cwd = Utf8ToWide(folder);
    // Handles are inherited only when output is given, so the child then writes both streams
    // there; otherwise it shares the caller's console.
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, output != nullptr, 0,
                          nullptr, cwd.c_str(), &startup, &process)) {
        ADD_FAILURE() << "cannot start: " << WideToUtf8(commandLine) << ": " << ::GetLastError();
        return -1;
    }
    DWORD exitCode = static_cast<DWORD>(-1);
    // On a timeout exitCode stays at DWORD -1, which casts back to -1; the 99 passed to
    // TerminateProcess is never returned.
    if (::WaitForSingleObject(process.hProcess, kDeadlineMs) == WAIT_OBJECT_0) {
        ::GetExitCodeProcess(process.hProcess, &exitCode);
    } else {
        ADD_FAILURE() << "did not end: " << WideToUtf8(commandLine);
        ::TerminateProcess(process.hProcess, 99);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

Outcome RunFromBatch(const TempDir& dir, const std::string& folder, const std::string& arguments,
                     const std::string& program) {
    // The redirection before echo keeps an exit code such as 1 from reading as "1>", a handle
    // number, which would write nothing.
    const std::string batch =
        dir.File("run.cmd", "@\"" + ProgramFolder() + program + "\" %* >\"" + dir.Path("out.txt") +
                                "\" 2>\"" + dir.Path("err.txt") + "\"\r\n@>\"" +
                                dir.Path("rc.txt") + "\" echo %ERRORLEVEL%\r\n");
    ::DeleteFileW(SystemPath(dir.Path("rc.txt")).c_str());
    // cmd /c drops the outer quote pair, leaving the quoted batch path followed by the arguments
    // as typed.
    RunToEnd(L"cmd.exe /c \"\"" + Utf8ToWide(batch) + L"\" " + Utf8ToWide(arguments) + L"\"",
             folder);
    Outcome outcome{ContentOf(dir.Path("out.txt")), ContentOf(dir.Path("err.txt")), -1};
    const std::string rc = ContentOf(dir.Path("rc.txt"));
    // An empty or missing rc.txt means the batch never reached its echo, so exitCode keeps -1; the
    // earlier delete keeps a previous run's code from being read.
    if (!rc.empty())
        outcome.exitCode = std::stoi(rc);
    return outcome;
}

std::string WriteFixtures(const TempDir& dir) {
    const std::string folder = dir.Folder("files");
    for (const CommandFixture& fixture : kCommandFixtures)
        dir.File(std::string("files\\") + fixture.name, std::string(fixture.content));
    return folder;
}

std::string WithCrlf(std::string_view lfText) {
    std::string text;
    for (char c : lfText) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

std::string Md5sumOf(const std::string& name) {
    const std::string_view sums = k_md5sum_output;
    const std::size_t at = sums.find(" *" + name + "\n");
    // A line is 32 hex digits, a space and "*name", so the digest is the 32 characters before "
    // *name"; the at < 32 check keeps the subtraction from wrapping.
    return at == std::string_view::npos || at < 32 ? "" : std::string(sums.substr(at - 32, 32));
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}
