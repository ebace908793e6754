#pragma once
// Context menus as tables: each item is a row with its text, shortcut, handler and the
// predicates that grey or check it, asked afresh each time the menu opens. The same rows give
// the form its shortcuts, so a key and its menu item always do the same thing.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/shortcuts.h"

struct TMenuItem {
    std::string caption;            // UTF-8, "&" before the mnemonic; empty: a separator
    TShortcut shortcut{};           // shown right-aligned after the text
    std::function<void()> onClick;  // runs once the menu has closed
    std::function<bool()> enabled;  // none: always enabled
    std::function<bool()> checked;  // none: never checked
    bool radio = false;             // a check shown as a bullet, for one-of-several choices
    // When given, the caption shown instead, asked afresh each time the menu opens: an item that
    // names what it acts on ("元に戻す(&U): 一覧の消去").
    std::function<std::string()> currentCaption;
    // When not empty, the item opens these as a menu of their own.
    std::vector<TMenuItem> submenu = {};
};

// The rows of a table, by kind.
inline TMenuItem MenuCommand(std::string caption, TShortcut shortcut, std::function<void()> onClick,
                             std::function<bool()> enabled = nullptr) {
    return {std::move(caption),
            shortcut,
            std::move(onClick),
            std::move(enabled),
            nullptr,
            false,
            nullptr};
}
inline TMenuItem MenuCheck(std::string caption, std::function<void()> onClick,
                           std::function<bool()> checked, std::function<bool()> enabled = nullptr) {
    return {std::move(caption),
            {},
            std::move(onClick),
            std::move(enabled),
            std::move(checked),
            false,
            nullptr};
}
inline TMenuItem MenuRadio(std::string caption, std::function<void()> onClick,
                           std::function<bool()> checked, std::function<bool()> enabled = nullptr) {
    TMenuItem item =
        MenuCheck(std::move(caption), std::move(onClick), std::move(checked), std::move(enabled));
    item.radio = true;
    return item;
}
inline TMenuItem MenuSeparator() {
    return {"", {}, nullptr, nullptr, nullptr, false, nullptr};
}
inline TMenuItem MenuSubmenu(std::string caption, std::vector<TMenuItem> items) {
    TMenuItem item = MenuCommand(std::move(caption), {}, nullptr);
    item.submenu = std::move(items);
    return item;
}

class TPopupMenu {
  public:
    TPopupMenu() = default;
    explicit TPopupMenu(std::vector<TMenuItem> items) : items_(std::move(items)) {}
    const std::vector<TMenuItem>& Items() const { return items_; }

    // Shows the menu with its top left corner at a point of the screen, owned by owner (a
    // window of this thread), until the user chooses an item or leaves it, then runs the chosen
    // item's handler.
    void Popup(HWND owner, POINT screen) const;

    // Binds the shortcut of every item that has one to the item's handler and enabled state.
    void AddShortcutsTo(TShortcutList& shortcuts) const;

  private:
    std::vector<TMenuItem> items_;
};

// Where a menu asked for by WM_CONTEXTMENU belongs, in screen coordinates: the mouse's point,
// or, for the keyboard (both coordinates -1), the caret of the control when it has one, else the
// control's top left corner.
POINT ContextMenuPoint(HWND control, LPARAM lParam);
