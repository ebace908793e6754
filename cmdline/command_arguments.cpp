/*
 * Splits the process's own command line into UTF-8 words, leaving out the program's name.
 */
#include "cmdline/command_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include "files/text_encoding.h"

std::vector<std::string> CommandArguments() {
    int count = 0;
    LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (words == nullptr)
        return arguments;
    // Index 0 is the program's own name.
    for (int i = 1; i < count; ++i)
        arguments.push_back(WideToUtf8(words[i]));
    ::LocalFree(words);
    return arguments;
}
