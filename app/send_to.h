#pragma once
// Varrow in the user's 送る (Send To) menu: two shortcuts to the running program in the user's
// own Send To folder, which the shell starts with the names of the files sent: "Varrow", which
// lists their digests, and "Varrow で検証", which starts it with /verify to verify the checksum
// files sent. Nothing else is written, and nothing needs an administrator.
#include <string>

// Whether the first shortcut is there.
bool InSendToMenu();
// Puts both shortcuts there, pointing at the running program, or raises an Exception that says
// why it could not.
void AddToSendToMenu();
// Takes both away, or raises an Exception that says why it could not.
void RemoveFromSendToMenu();

// Where the shortcuts lie (UTF-8, WTF-8); empty when the user has no Send To folder.
std::string SendToShortcutPath();
std::string SendToVerifyShortcutPath();
