#pragma once
// The words the program was started with.
#include <string>
#include <vector>

// The words after the program's own name, split by the rules every Windows program follows
// (CommandLineToArgvW: quotes group, backslashes before a quote escape it), UTF-8 (WTF-8), so
// a name reaches the file system as typed.
std::vector<std::string> CommandArguments();
