/*
 * Records each stamp run in a TStampRecord and hands any non-empty record to the history as an
 * action. Undoing that action restores the record under a TBusyDrop.
 */
#include "undo/stamp_undo.h"

#include <memory>
#include <string>

#include "framework/busy_drop.h"

namespace {

class TStampUndo final : public TUndoAction {
  public:
    TStampUndo(TForm& form, TStampRecord record) : form_(form), record_(std::move(record)) {}

    std::string Description() const override {
        return "日時の変更 (" + std::to_string(record_.Count()) + " 個)";
    }
    void Undo() override {
        TBusyDrop busy(form_);
        record_.Restore(busy);
    }
    // Undone only once the record is empty, so a restore stopped half way leaves the action in the
    // history for the next undo.
    bool Undone() const override { return record_.Empty(); }

  private:
    TForm& form_;
    TStampRecord record_;
};

}  // namespace

void StampUndoably(TUndoHistory& history, TForm& form,
                   const std::function<void(TStampRecord&)>& stamp) {
    TStampRecord record;
    // Called on both the error path and the normal one, so times changed before an exception can
    // still be given back; the exception is then rethrown unchanged.
    const auto keep = [&] {
        if (!record.Empty())
            history.Add(std::make_unique<TStampUndo>(form, std::move(record)));
    };
    try {
        stamp(record);
    } catch (...) {
        keep();
        throw;
    }
    keep();
}
