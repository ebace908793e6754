#pragma once
// The main window's frame: sizeable from its design up, with the panels and the digest list
// growing with it; its place and size kept from one run to the next; the About dialog from the
// system menu (Alt+Space) and F1, since the version link takes no focus.
class TfrmVarrow;

// Call once the window's controls exist, before it shows.
void AttachWindowFrame(TfrmVarrow& form);
