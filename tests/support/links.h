#pragma once
// Links for tests: what the system at hand lets a test make, through Windows where it makes them
// and through the Unix side where Wine does not.
#include <windows.h>

#include <string>

// Whether the name is a reparse point now.
bool IsLinkNow(const std::string& link);

// A link to a folder: a symbolic link, a junction, or, under Wine 8 (whose CreateSymbolicLinkW
// reports success and makes nothing, and which has no junctions), a Unix symbolic link made
// through Wine's own spawn of a Unix program. Returns what it made, or nullptr.
const char* MakeFolderLink(const std::string& link, const std::string& target);
// Wine removes a Unix symbolic link to a folder neither as a folder nor as a file.
void RemoveFolderLink(const std::string& link);

// A symbolic link to a file, made the same way. Returns what it made, or nullptr.
const char* MakeFileLink(const std::string& link, const std::string& target);

// A second name of the same file.
bool MakeHardLink(const std::string& link, const std::string& target);

// Takes away (listable false) or gives back the owner's right to list a folder, through the Unix
// side where this is Wine; false where it cannot.
bool SetFolderListable(const std::string& folder, bool listable);
