#pragma once
// Clearing a list as an action on the window's undo history: an undo puts the list back whole,
// before whatever was listed since.
#include <functional>

#include "undo/undo_history.h"

// A list that undo can clear and fill again; the window's digest list is one.
class TClearableList {
  public:
    virtual ~TClearableList() = default;
    // Nothing is listed at all.
    virtual bool Empty() const = 0;
    // Clears the list and returns what puts everything it held back, whole, before whatever was
    // listed since. The list outlives the returned function.
    virtual std::function<void()> ClearKeepingContents() = 0;

  protected:
    TClearableList() = default;
    TClearableList(const TClearableList&) = default;
    TClearableList& operator=(const TClearableList&) = default;
};

// Clears list and puts what it held on history as the newest action. list lives as long as
// history.
void ClearUndoably(TUndoHistory& history, TClearableList& list);
