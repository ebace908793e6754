/*
 * Builds a Windows popup menu from the TMenuItem table each time it opens, shows it with
 * TrackPopupMenu returning the choice, and runs the chosen item's handler only after the menu is
 * destroyed. Ids are 1-based positions in a byId vector, filled depth-first as leaf items are
 * appended, so submenu leaves share one numbering with top-level ones. AddShortcutsOf walks the
 * same tree to bind each item's chord to its handler. ContextMenuPoint turns a WM_CONTEXTMENU
 * lParam into the screen point for Popup.
 */
#include "framework/popup_menu.h"

#include <algorithm>

#include "files/text_encoding.h"

namespace {

// Owns one popup menu handle; not copyable, so it is destroyed exactly once. Popup checks for a
// null handle before use.
class UniqueMenu {
  public:
    UniqueMenu() : menu_(::CreatePopupMenu()) {}
    ~UniqueMenu() { ::DestroyMenu(menu_); }
    UniqueMenu(const UniqueMenu&) = delete;
    UniqueMenu& operator=(const UniqueMenu&) = delete;
    HMENU Get() const { return menu_; }

  private:
    HMENU menu_;
};

// An item without a predicate counts as enabled. Otherwise the predicate is asked at each call:
// once while the menu is built and again before the handler runs.
bool Enabled(const TMenuItem& item) {
    return !item.enabled || item.enabled();
}

void AppendItems(HMENU menu, const std::vector<TMenuItem>& items,
                 std::vector<const TMenuItem*>& byId);

void AppendItem(HMENU menu, const TMenuItem& item, std::vector<const TMenuItem*>& byId) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    std::wstring text;
    // The empty check uses caption, not currentCaption, so an empty caption makes a separator even
    // when currentCaption is set; a separator gets no id and cannot be chosen.
    if (item.caption.empty()) {
        info.fMask = MIIM_FTYPE;
        info.fType = MFT_SEPARATOR;
    } else {
        text = Utf8ToWide(item.currentCaption ? item.currentCaption() : item.caption);
        if (item.shortcut)
            text += L"\t" + Utf8ToWide(ShortcutText(item.shortcut));
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID | MIIM_STATE;
        info.fType = MFT_STRING | (item.radio ? MFT_RADIOCHECK : 0);
        info.fState = (Enabled(item) ? MFS_ENABLED : MFS_GRAYED) |
                      (item.checked && item.checked() ? MFS_CHECKED : MFS_UNCHECKED);
        info.dwTypeData = text.data();
        if (item.submenu.empty()) {
            byId.push_back(&item);
            // The id is the item's 1-based position after the push: the third leaf appended gets
            // 3, and Popup reads it back as byId[2].
            info.wID = static_cast<UINT>(byId.size());
        } else {
            // Destroyed with the menu it belongs to.
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = ::CreatePopupMenu();
            // A submenu item gets no id itself. Its leaves continue the same byId numbering, after
            // any leaves appended before them.
            AppendItems(info.hSubMenu, item.submenu, byId);
        }
    }
    ::InsertMenuItemW(menu, ::GetMenuItemCount(menu), TRUE, &info);
}

void AppendItems(HMENU menu, const std::vector<TMenuItem>& items,
                 std::vector<const TMenuItem*>& byId) {
    for (const TMenuItem& item : items)
        AppendItem(menu, item, byId);
}

void AddShortcutsOf(const std::vector<TMenuItem>& items, TShortcutList& shortcuts) {
    for (const TMenuItem& item : items) {
        // Only items with both a chord and a handler are bound, along with their enabled
        // predicate. Since Add replaces an earlier binding of the same chord, the last item in
        // depth-first order wins.
        if (item.shortcut && item.onClick)
            shortcuts.Add(item.shortcut, item.onClick, item.enabled);
        AddShortcutsOf(item.submenu, shortcuts);
    }
}

}  // namespace

void TPopupMenu::Popup(HWND owner, POINT screen) const {
    UniqueMenu menu;
    if (menu.Get() == nullptr)
        return;
    // Menu ids count the items that run something, submenus' included, from 1.
    std::vector<const TMenuItem*> byId;
    AppendItems(menu.Get(), items_, byId);
    // The choice comes back here rather than as WM_COMMAND, so the handler runs with the menu
    // gone and its error reaches the caller.
    const auto chosen = static_cast<std::size_t>(::TrackPopupMenu(
        menu.Get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
        screen.x, screen.y, 0, owner, nullptr));
    // 0 means the menu was left without a choice.
    if (chosen == 0 || chosen > byId.size())
        return;
    const TMenuItem& item = *byId[chosen - 1];
    // Enabled is asked again here, so the handler runs only if the item is enabled now.
    if (item.onClick && Enabled(item))
        item.onClick();
}

void TPopupMenu::AddShortcutsTo(TShortcutList& shortcuts) const {
    AddShortcutsOf(items_, shortcuts);
}

POINT ContextMenuPoint(HWND control, LPARAM lParam) {
    // The coordinates are signed 16-bit values; the short cast keeps negative coordinates from
    // screens left of or above the primary one.
    const POINT mouse{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (mouse.x != -1 || mouse.y != -1)
        return mouse;
    RECT area;
    ::GetClientRect(control, &area);
    POINT at{area.left, area.top};
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    // The caret is used only when this thread's caret belongs to this control.
    if (::GetGUIThreadInfo(::GetCurrentThreadId(), &thread) && thread.hwndCaret == control) {
        // Below the caret, kept inside the control where it scrolled out of sight.
        at = {std::clamp(thread.rcCaret.left, area.left, area.right),
              std::clamp(thread.rcCaret.bottom, area.top, area.bottom)};
    }
    ::ClientToScreen(control, &at);
    return at;
}
