#pragma once
// The window's one history of what the user can take back: each undo takes back the newest action
// not yet undone, whichever control has the focus and whatever kind of action it was. Held in
// memory only, for as long as the window lives.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>

// Something the user did that can be taken back.
class TUndoAction {
  public:
    virtual ~TUndoAction() = default;
    // What an undo takes back, as the menu names it: "日時の変更 (3 個)".
    virtual std::string Description() const = 0;
    // Takes the action back. It may end early with an error (the user stopped it); what is not
    // yet taken back then stays, for a later undo.
    virtual void Undo() = 0;
    // Nothing of the action is left to take back.
    virtual bool Undone() const = 0;
};

class TUndoHistory {
  public:
    // The newest this many actions can be taken back; an older one is forgotten.
    static constexpr std::size_t kCapacity = 100;

    TUndoHistory() = default;
    TUndoHistory(const TUndoHistory&) = delete;
    TUndoHistory& operator=(const TUndoHistory&) = delete;

    // The newest action from now on.
    void Add(std::unique_ptr<TUndoAction> action);
    bool CanUndo() const { return !actions_.empty(); }
    std::size_t Count() const { return actions_.size(); }
    // What the next undo takes back; empty when there is nothing.
    std::string NextDescription() const;
    // Takes back the newest action. The action leaves the history once nothing of it is left,
    // also when its undo ends in an error; one stopped half way stays the newest.
    void UndoLast();

  private:
    std::deque<std::unique_ptr<TUndoAction>> actions_;  // oldest first
};
