#include "framework/popup_menu.h"

#include <algorithm>

#include "files/text_encoding.h"

namespace {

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

bool Enabled(const TMenuItem& item) {
    return !item.enabled || item.enabled();
}

void AppendItem(HMENU menu, const TMenuItem& item, UINT id) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    std::wstring text;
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
        info.wID = id;
        info.dwTypeData = text.data();
    }
    ::InsertMenuItemW(menu, ::GetMenuItemCount(menu), TRUE, &info);
}

}  // namespace

void TPopupMenu::Popup(HWND owner, POINT screen) const {
    UniqueMenu menu;
    if (menu.Get() == nullptr)
        return;
    for (std::size_t i = 0; i < items_.size(); ++i)
        AppendItem(menu.Get(), items_[i], static_cast<UINT>(i + 1));
    // The choice comes back here rather than as WM_COMMAND, so the handler runs with the menu
    // gone and its error reaches the caller.
    const auto chosen = static_cast<std::size_t>(::TrackPopupMenu(
        menu.Get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
        screen.x, screen.y, 0, owner, nullptr));
    if (chosen == 0 || chosen > items_.size())
        return;
    const TMenuItem& item = items_[chosen - 1];
    if (item.onClick && Enabled(item))
        item.onClick();
}

void TPopupMenu::AddShortcutsTo(TShortcutList& shortcuts) const {
    for (const TMenuItem& item : items_) {
        if (item.shortcut && item.onClick)
            shortcuts.Add(item.shortcut, item.onClick, item.enabled);
    }
}

POINT ContextMenuPoint(HWND control, LPARAM lParam) {
    const POINT mouse{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (mouse.x != -1 || mouse.y != -1)
        return mouse;
    RECT area;
    ::GetClientRect(control, &area);
    POINT at{area.left, area.top};
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (::GetGUIThreadInfo(::GetCurrentThreadId(), &thread) && thread.hwndCaret == control) {
        // Below the caret, kept inside the control where it scrolled out of sight.
        at = {std::clamp(thread.rcCaret.left, area.left, area.right),
              std::clamp(thread.rcCaret.bottom, area.top, area.bottom)};
    }
    ::ClientToScreen(control, &at);
    return at;
}
