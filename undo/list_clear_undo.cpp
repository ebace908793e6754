/*
 * Wraps a list clear as an undo action; its one undo calls the function the list handed back when
 * it was cleared.
 */
#include "undo/list_clear_undo.h"

#include <memory>

namespace {

class TListClearUndo final : public TUndoAction {
  public:
    explicit TListClearUndo(std::function<void()> putBack) : putBack_(std::move(putBack)) {}

    std::string Description() const override { return "一覧の消去"; }
    void Undo() override {
        // Marked undone before putBack_ runs, so even if putBack_ throws, TUndoHistory forgets the
        // action and does not put the list back a second time.
        undone_ = true;
        putBack_();
    }
    bool Undone() const override { return undone_; }

  private:
    std::function<void()> putBack_;
    bool undone_ = false;
};

}  // namespace

void ClearUndoably(TUndoHistory& history, TClearableList& list) {
    if (list.Empty())
        return;
    history.Add(std::make_unique<TListClearUndo>(list.ClearKeepingContents()));
}
