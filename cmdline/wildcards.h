#pragma once
// Names with * or ?, expanded by the program itself as Windows command-line tools do: the
// shell hands them over as typed.
#include <string>
#include <vector>

// Whether the last part of name holds * or ? (a "\\?\" or "\\.\" prefix is no wildcard).
bool HasWildcards(const std::string& name);

// The names an argument stands for, UTF-8 (WTF-8): the argument itself when it has no
// wildcards; otherwise each name the folder's listing gives that its last part matches,
// exactly as listed, after the folder part exactly as given (ExactPathOfTypedName makes such a
// name the path of exactly that file), in the order Windows lists a folder (case-insensitive
// Unicode order, as "dir" shows NTFS folders). Folders are among the matches only when withFolders.
// A pattern that matches nothing raises EFOpenError.
std::vector<std::string> ExpandArgument(const std::string& argument, bool withFolders);
