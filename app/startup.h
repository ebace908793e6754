#pragma once
#include <string>
#include <vector>

// The program from start to end: the application titled "Varrow" with its main window, which
// lists the digests of names (the files it was started with) as a drop on its lower panel, then
// verifies each of checksumFiles there, in turn. Returns the process's exit code.
int RunVarrow(const std::vector<std::string>& names = {},
              const std::vector<std::string>& checksumFiles = {});
