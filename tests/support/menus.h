#pragma once
// Reading an open popup menu and acting in it, for tests that drive menus through the system's
// input.
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// What the open menu shows, read from the menu itself.
struct ShownItem {
    std::string text;
    UINT state;  // MF_GRAYED, MF_CHECKED, MF_SEPARATOR
    bool operator==(const ShownItem&) const = default;
};

std::vector<ShownItem> ItemsOf(HMENU menu);
// The menu window on the screen, or nullptr.
HWND OpenMenuWindow();
// Opens a menu through open (input sent to the system), then, inside the menu's own loop,
// reads what it shows and presses keys in it; runs the application's loop until the menu has
// gone and what it started is done. Returns what the menu showed, or nothing if none opened.
std::vector<ShownItem> OpenMenuAndPress(const std::function<void()>& open,
                                        std::initializer_list<WORD> keys);
