/*
 * Builds the undo row from MenuCommand. It adds a caption function that appends the next action's
 * description while there is one to undo.
 */
#include "undo/undo_menu.h"

namespace {

constexpr char kUndoCaption[] = "元に戻す(&U)";

}  // namespace

TMenuItem UndoMenuItem(TUndoHistory& history) {
    TMenuItem item = MenuCommand(
        kUndoCaption, Ctrl('Z'), [&history] { history.UndoLast(); },
        [&history] { return history.CanUndo(); });
    item.currentCaption = [&history] {
        return history.CanUndo() ? std::string(kUndoCaption) + ": " + history.NextDescription()
                                 : std::string(kUndoCaption);
    };
    return item;
}
