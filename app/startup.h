#pragma once
// The program from start to end: the application titled "Varrow" with its main window.
// Returns the process's exit code.
int RunVarrow();
