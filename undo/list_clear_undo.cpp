#include "undo/list_clear_undo.h"

#include <memory>

namespace {

class TListClearUndo final : public TUndoAction {
  public:
    TListClearUndo(TDigestList& list, TDigestList::Cleared cleared)
        : list_(list), cleared_(std::move(cleared)) {}

    std::string Description() const override { return "一覧の消去"; }
    void Undo() override {
        undone_ = true;
        list_.PutBack(std::move(cleared_));
    }
    bool Undone() const override { return undone_; }

  private:
    TDigestList& list_;
    TDigestList::Cleared cleared_;
    bool undone_ = false;
};

}  // namespace

void ClearUndoably(TUndoHistory& history, TDigestList& list) {
    if (list.Empty())
        return;
    history.Add(std::make_unique<TListClearUndo>(list, list.Clear()));
}
