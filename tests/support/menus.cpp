/*
 * Reads and drives popup menus: a WhileModal timer, firing inside the menu's own loop, finds the
 * visible window of class #32768, reads its items through MN_GETHMENU and sends the keys, while
 * the caller's loop runs until items were read and that window is gone.
 */
#include "tests/support/menus.h"

#include "framework/text_encoding.h"
#include "tests/support/gui.h"

std::vector<ShownItem> ItemsOf(HMENU menu) {
    std::vector<ShownItem> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 128;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        // Only these three flags are kept, so ShownItem states compare on them alone.
        const UINT state = (info.fType & MFT_SEPARATOR ? MF_SEPARATOR : 0) |
                           (info.fState & MFS_GRAYED ? MF_GRAYED : 0) |
                           (info.fState & MFS_CHECKED ? MF_CHECKED : 0);
        items.push_back({WideToUtf8(text), state});
    }
    return items;
}

HWND OpenMenuWindow() {
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    return menu != nullptr && ::IsWindowVisible(menu) ? menu : nullptr;
}

std::vector<ShownItem> OpenMenuAndPress(const std::function<void()>& open,
                                        std::initializer_list<WORD> keys) {
    std::vector<ShownItem> shown;
    {
        WhileModal inMenu([&] {
            HWND window = OpenMenuWindow();
            // False keeps the timer firing until the menu is up.
            if (window == nullptr)
                return false;
            shown = ItemsOf(reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0)));
            for (WORD key : keys)
                SendKeys(key);
            return true;
        });
        open();
        RunLoopUntil([&] { return !shown.empty() && OpenMenuWindow() == nullptr; });
    }
    // Lets what the chosen item started finish.
    RunLoopUntilIdle();
    return shown;
}
