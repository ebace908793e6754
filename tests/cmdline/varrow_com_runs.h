#pragma once
// Runs of the real command-line programs for the tests: started the way users and scripts start
// them, cmd running a batch file that types "varrow ...", the lines sent to files and
// %ERRORLEVEL% read back.
#include <windows.h>

#include <string>
#include <string_view>

#include "tests/support/temp_dir.h"

struct Outcome {
    std::string out, err;
    int exitCode = -1;
};

constexpr DWORD kDeadlineMs = 120'000;  // the machine may be busy; a hang still ends

// The folder of the test program, where varrow.com and varrow.exe lie.
std::string ProgramFolder();

// Starts a command line with the given working folder and standard handles (none given: the
// caller's) and waits for its end; its exit code, or -1 when it did not end in time.
int RunToEnd(std::wstring commandLine, const std::string& folder, HANDLE output = nullptr);

// Runs "<program> <arguments>" from a batch file in folder; program is "varrow" (which cmd
// resolves) or a name with its extension. Arguments are UTF-8 and reach cmd as typed.
Outcome RunFromBatch(const TempDir& dir, const std::string& folder, const std::string& arguments,
                     const std::string& program = "varrow");

// The fixtures in a folder "files" of dir; returns that folder.
std::string WriteFixtures(const TempDir& dir);

std::string WithCrlf(std::string_view lfText);

// The digest md5sum gave for a fixture.
std::string Md5sumOf(const std::string& name);

bool Contains(const std::string& text, const std::string& part);
