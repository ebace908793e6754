#pragma once
// Clearing the digest list as an action on the window's undo history: an undo puts the list back
// whole, before whatever was listed since.
#include "app/digest_list.h"
#include "undo/undo_history.h"

// Clears list and puts what it held on history as the newest action. list lives as long as
// history.
void ClearUndoably(TUndoHistory& history, TDigestList& list);
