#pragma once
// The system's standard Open and Save dialogs, for names in UTF-8 (WTF-8).
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct TFileFilter {
    std::string description;  // "チェックサム ファイル (*.md5;*.sha256)"
    std::string patterns;     // "*.md5;*.sha256"
};

struct TFileDialogOptions {
    std::vector<TFileFilter> filters;
    std::string folder;            // where the dialog starts; empty: the system's choice
    std::string fileName;          // the name it suggests
    std::string defaultExtension;  // added to a name typed without one ("md5")
    std::string title;             // its caption; empty: the system's ("開く", ...)
};

// The Save dialog, which asks before it replaces a file. None when the user cancels; raises
// Exception when the dialog cannot be shown.
std::optional<std::string> AskFileNameToSave(HWND owner, const TFileDialogOptions& options);
// The Open dialog, for a file that exists. None when the user cancels.
std::optional<std::string> AskFileNameToOpen(HWND owner, const TFileDialogOptions& options);
