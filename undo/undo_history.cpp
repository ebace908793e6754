#include "undo/undo_history.h"

void TUndoHistory::Add(std::unique_ptr<TUndoAction> action) {
    actions_.push_back(std::move(action));
    while (actions_.size() > kCapacity)
        actions_.pop_front();
}

std::string TUndoHistory::NextDescription() const {
    return actions_.empty() ? std::string() : actions_.back()->Description();
}

void TUndoHistory::UndoLast() {
    if (actions_.empty())
        return;
    // Found again by its address afterwards: a long undo gives the window turns, and the
    // history must not depend on what stands at its end by then.
    TUndoAction* const action = actions_.back().get();
    const auto forgetIfUndone = [this, action] {
        if (action->Undone()) {
            std::erase_if(actions_, [action](const std::unique_ptr<TUndoAction>& kept) {
                return kept.get() == action;
            });
        }
    };
    try {
        action->Undo();
    } catch (...) {
        forgetIfUndone();
        throw;
    }
    forgetIfUndone();
}
