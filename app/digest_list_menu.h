#pragma once
// The digest list's context menu, which takes the place of the text box's own: the window's
// undo, copying, checksum files, clearing, and the digest that drops compute. Its shortcuts work
// whenever the window is active, from any of its controls.
#include <string>

#include "app/digest_list.h"
#include "app/drop_choices.h"
#include "framework/forms.h"
#include "undo/undo_history.h"

// Opens the menu on a right-click, the Menu key or Shift+F10 in memo, and binds its shortcuts
// to form. list, choices and history live as long as form; a clear of the list goes on history.
void AttachDigestListMenu(TForm& form, TMemo& memo, TDigestList& list, DropChoices& choices,
                          TUndoHistory& history);

// Verifies the checksum file of that full name on list, as the menu's verify item does once a
// file is chosen.
void VerifyNamedChecksumFile(TForm& form, TDigestList& list, const std::string& name);
