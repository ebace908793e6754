#pragma once
// Choices about drops that the two areas' menus offer, kept for the user in
// HKCU\Software\Varrow: whether a drop goes on past a name that fails (both areas), and whether
// a folder on the digest list stands for the files inside it, and whether the digest list holds
// the clipboard's value against its entries.
#include <string>

#include "framework/popup_menu.h"

struct DropChoices {
    bool goOnPastFailures = false;
    bool digestFolderContents = false;
    bool compareClipboard = true;

    bool operator==(const DropChoices&) const = default;
};

// A menu row that shows one of the choices checked and turns it over, kept at once.
TMenuItem DropChoiceItem(std::string caption, DropChoices& choices, bool DropChoices::*choice);
// The row both areas' menus show for goOnPastFailures.
TMenuItem GoOnPastFailuresItem(DropChoices& choices);

// The kept choices; each value that is missing or unreadable gives its default.
DropChoices LoadDropChoices();
void SaveDropChoices(const DropChoices& choices);
