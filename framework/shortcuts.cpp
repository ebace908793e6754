/*
 * Dispatch sits before dialog navigation in the message loop. A key press becomes a chord from its
 * virtual key plus the modifiers held. The Menu key and Shift+F10 are sent on as WM_CONTEXTMENU;
 * any other chord runs its first matching binding. Whichever key is taken is remembered so that
 * its release is swallowed too. ShortcutText renders a chord for menu captions.
 */
#include "framework/shortcuts.h"

#include <algorithm>

#include "framework/application.h"
#include "files/text_encoding.h"

namespace {

BYTE ModifiersHeld() {
    BYTE held = 0;
    // The high bit of GetKeyState marks a key that was down when the current message was made.
    if (::GetKeyState(VK_SHIFT) & 0x8000)
        held |= kShift;
    if (::GetKeyState(VK_CONTROL) & 0x8000)
        held |= kCtrl;
    if (::GetKeyState(VK_MENU) & 0x8000)
        held |= kAlt;
    return held;
}

bool AsksForContextMenu(TShortcut chord) {
    // Modifiers are compared exactly, so Ctrl+Shift+F10 or Ctrl+Menu do not ask for a menu.
    return chord == TShortcut{VK_APPS, 0} || chord == TShortcut{VK_F10, kShift};
}

std::string KeyName(WORD key) {
    // Digits and letters have virtual-key codes equal to their ASCII characters.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    if (key >= VK_F1 && key <= VK_F24)
        return std::string("F").append(std::to_string(key - VK_F1 + 1));
    switch (key) {
        case VK_DELETE:
            return "Del";
        case VK_INSERT:
            return "Ins";
        case VK_RETURN:
            return "Enter";
        case VK_ESCAPE:
            return "Esc";
        case VK_SPACE:
            return "Space";
        case VK_BACK:
            return "Backspace";
        default:
            break;
    }
    // Anything else by the keyboard's own name for it.
    wchar_t name[64] = {};
    // GetKeyNameTextW expects the scan code in bits 16 to 23. A key without a name gives an empty
    // string.
    const LONG scan = static_cast<LONG>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    ::GetKeyNameTextW(scan, name, 64);
    return WideToUtf8(name);
}

}  // namespace

std::string ShortcutText(TShortcut shortcut) {
    if (!shortcut)
        return "";
    std::string text;
    // The order is always Ctrl, Shift, Alt: {'C', kShift | kCtrl} gives "Ctrl+Shift+C".
    if (shortcut.modifiers & kCtrl)
        text += "Ctrl+";
    if (shortcut.modifiers & kShift)
        text += "Shift+";
    if (shortcut.modifiers & kAlt)
        text += "Alt+";
    return text + KeyName(shortcut.key);
}

void TShortcutList::Add(TShortcut shortcut, std::function<void()> run,
                        std::function<bool()> enabled) {
    // Removing any old binding first keeps at most one binding per chord.
    std::erase_if(bindings_, [&](const Binding& b) { return b.shortcut == shortcut; });
    bindings_.push_back({shortcut, std::move(run), std::move(enabled)});
}

bool TShortcutList::Dispatch(const MSG& msg) {
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
        // The release is matched by key code alone, whatever modifiers are held then.
        if (swallowKeyUp_ == 0 || msg.wParam != swallowKeyUp_)
            return false;
        swallowKeyUp_ = 0;
        return true;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    // Modifiers come from the keyboard state, not the message, so Alt is counted for WM_SYSKEYDOWN
    // as well.
    const TShortcut chord{static_cast<WORD>(msg.wParam), ModifiersHeld()};
    if (AsksForContextMenu(chord)) {
        // The system makes WM_CONTEXTMENU of these keys only in some controls, and some at the
        // release, some at the press; made here, every control gets it once, at the press.
        swallowKeyUp_ = chord.key;
        HWND focus = ::GetFocus();
        ::SendMessageW(focus != nullptr ? focus : msg.hwnd, WM_CONTEXTMENU,
                       reinterpret_cast<WPARAM>(focus != nullptr ? focus : msg.hwnd),
                       MAKELPARAM(-1, -1));
        return true;
    }
    const auto binding = std::find_if(bindings_.begin(), bindings_.end(),
                                      [&](const Binding& b) { return b.shortcut == chord; });
    if (binding == bindings_.end())
        return false;
    // Set even when enabled answers false: a disabled chord still takes its key and its release.
    swallowKeyUp_ = chord.key;
    // A copy: the handler may change the list.
    const Binding taken = *binding;
    try {
        if (!taken.enabled || taken.enabled())
            taken.run();
    } catch (...) {
        // The message counts as taken even when the handler throws.
        Application->HandleException(nullptr);
    }
    return true;
}
