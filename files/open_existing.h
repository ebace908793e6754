#pragma once
// Opening an existing file or folder by name, the one way every part of the program does it.
#include <windows.h>

#include <string>

#include "files/handles.h"

// name is WTF-8 and reaches the system as the same UTF-16, in the extended-length form when it
// is too long for the plain one. Never creates or truncates anything. Raises EFOpenError with
// the file's full path and the system's text for the error.
UniqueFileHandle OpenExisting(const std::string& name, DWORD access, DWORD share, DWORD flags);

// The same for a caller that goes on after a failure: an empty handle and the system's error
// code in code.
UniqueFileHandle TryOpenExisting(const std::string& name, DWORD access, DWORD share, DWORD flags,
                                 DWORD& code);
