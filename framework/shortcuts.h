#pragma once
// Keyboard shortcuts of a form: key chords (Ctrl+C, Ctrl+Shift+C, ...) bound to handlers. The
// message loop offers every key of the form's windows to its list before dialog navigation sees
// it, so a shortcut works from whichever control has the focus. The same step turns the Menu key
// and Shift+F10 into WM_CONTEXTMENU for the focused control (see TWinControl::OnContextMenu).
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Modifier keys of a chord.
enum : BYTE { kShift = 1, kCtrl = 2, kAlt = 4 };

struct TShortcut {
    WORD key = 0;        // a virtual-key code ('C', VK_DELETE, VK_F5); 0 is no shortcut
    BYTE modifiers = 0;  // kShift | kCtrl | kAlt
    bool operator==(const TShortcut&) const = default;
    explicit operator bool() const { return key != 0; }
};

constexpr TShortcut Ctrl(WORD key) {
    return {key, kCtrl};
}
constexpr TShortcut CtrlShift(WORD key) {
    return {key, static_cast<BYTE>(kCtrl | kShift)};
}

// The chord as menus show it: "Ctrl+Shift+C", "Del", "F5".
std::string ShortcutText(TShortcut shortcut);

class TShortcutList {
  public:
    // Binds a chord to a handler. While enabled (if given) answers false, the chord does nothing,
    // as the greyed menu item it stands for. A chord bound again keeps its last binding.
    void Add(TShortcut shortcut, std::function<void()> run,
             std::function<bool()> enabled = nullptr);
    void Clear() { bindings_.clear(); }

    // Takes a key message of the form's windows that is a bound chord, the Menu key or
    // Shift+F10, and the release of that key; true when the message is taken. A handler's error
    // reaches the user as any other.
    bool Dispatch(const MSG& msg);

  private:
    struct Binding {
        TShortcut shortcut;
        std::function<void()> run;
        std::function<bool()> enabled;
    };
    std::vector<Binding> bindings_;
    WORD swallowKeyUp_ = 0;  // the release of a key taken as a chord goes nowhere either
};
