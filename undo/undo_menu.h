#pragma once
// The 元に戻す row that every menu of the window carries: it names what the next undo takes back
// ("元に戻す(&U): 日時の変更 (3 個)"), is greyed when there is nothing, and is bound to Ctrl+Z, so
// the key does the same from whichever control has the focus.
#include "framework/popup_menu.h"
#include "undo/undo_history.h"

// history lives as long as the menu.
TMenuItem UndoMenuItem(TUndoHistory& history);
