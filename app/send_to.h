#pragma once
// Varrow in the user's 送る (Send To) menu: a shortcut to the running program in the user's own
// Send To folder, which the shell starts with the names of the files sent. Nothing else is
// written, and nothing needs an administrator.
#include <string>

// Whether the shortcut is there.
bool InSendToMenu();
// Puts the shortcut there, pointing at the running program, or raises an Exception that says
// why it could not.
void AddToSendToMenu();
// Takes the shortcut away, or raises an Exception that says why it could not.
void RemoveFromSendToMenu();

// Where the shortcut lies (UTF-8, WTF-8); empty when the user has no Send To folder.
std::string SendToShortcutPath();
