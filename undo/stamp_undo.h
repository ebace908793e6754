#pragma once
// Stamp drops on the window's undo history: each drop that changed anything is one action, which
// gives back the times it set (see TStampRecord::Restore).
#include <functional>

#include "framework/forms.h"
#include "stamp/stamp_record.h"
#include "undo/undo_history.h"

// Runs stamp with a record of its own, then puts the record on history as the newest action,
// also when stamp ends early with an error or on Esc; a drop that changed nothing adds nothing.
// An undo of it keeps form alive as a long drop does, and Esc leaves the rest for the next undo.
void StampUndoably(TUndoHistory& history, TForm& form,
                   const std::function<void(TStampRecord&)>& stamp);
