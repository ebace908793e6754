#pragma once
// A digest the user holds against the list: the clipboard's, read when a drop or verification
// ends and when the clipboard changes while the window is active (a change while it is not waits
// for the window's turn), where the user lets it be read; or one pasted or typed into the list.
// Only the clipboard's text is read, and only as a digest: nothing from it is ever opened.
#include "app/digest_list.h"
#include "app/drop_choices.h"
#include "framework/forms.h"
#include "framework/popup_menu.h"

// Reads the clipboard for list on form's behalf from now on. form, list and choices live as long
// as each other.
void AttachClipboardComparison(TForm& form, TDigestList& list, const DropChoices& choices);

// The list menu's rows: paste a value (Ctrl+V), type one (Ctrl+Shift+V), and the choice to read
// the clipboard.
TMenuItem PastedValueItem(TForm& form, TDigestList& list);
TMenuItem TypedValueItem(TForm& form, TDigestList& list);
TMenuItem CompareClipboardItem(DropChoices& choices);
