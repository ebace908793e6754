#pragma once
// Helpers for tests that drive real windows: drops built in memory, the exception display
// recorded instead of shown, and a watcher that acts on a modal box while it is up.
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// A real drop handle, as the shell makes one, over names in the system code page.
HDROP MakeDrop(const std::vector<std::string>& names, POINT point = {10, 20});
// The same with UTF-16 names (DROPFILES with fWide set), as the shell makes them today.
HDROP MakeWideDrop(const std::vector<std::wstring>& names, POINT point = {10, 20});
// Whether DragFinish has released the handle.
bool DropReleased(HDROP drop);
// Sends the drop notice to a window, as the shell does.
void SendDrop(HWND window, const std::vector<std::string>& names, POINT point = {10, 20});
void SendWideDrop(HWND window, const std::vector<std::wstring>& names, POINT point = {10, 20});

struct ShownBox {
    std::string text, caption;
    UINT flags;
};

// While alive, message boxes of the application are recorded, not shown. atBox, if given, runs
// at each box, while everything is as it is when a real box appears.
class RecordedBoxes {
  public:
    explicit RecordedBoxes(std::function<void(const ShownBox&)> atBox = nullptr);
    ~RecordedBoxes();
    const std::vector<ShownBox>& Boxes() const;
};

// Runs action on a timer inside whatever modal loop is running, until it returns true.
class WhileModal {
  public:
    explicit WhileModal(std::function<bool()> action);
    ~WhileModal();

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    UINT_PTR timer_;
};

// The visible dialog-class window of this thread other than the given one, or nullptr.
HWND FindThreadDialog(HWND except = nullptr);
// The whole text of a window, as UTF-8.
std::string WindowText(HWND window);
// A control's place in its parent's client area.
RECT RectInParent(HWND window);
// Expects the list (a multi-line text box) to show its last line, from the first column.
void ExpectLastLinesFromTheirStart(HWND memo, const std::string& when);
// The full path of a file in the folder of the running test program.
std::string BesideTheTests(const char* name);
// Dispatches what is waiting.
void PumpMessages();
// A left click in the middle of a window through the system's mouse input, as the user's hand
// makes it: a disabled or covered window does not get it.
void SendMouseClick(HWND window);
// The same at a point of the screen.
void SendMouseClickAt(POINT point);
// A point of the window's close button on its title bar, found as the system hit-tests it.
POINT CloseButtonOf(HWND window);
// The same, and dispatches what follows for a while.
void ClickWithTheMouse(HWND window);
// A right click in the middle of a window through the system's mouse input.
void SendRightClick(HWND window);
// A drag with the left button held from one point of the screen to another, in a few steps,
// through the system's mouse input; the application's loop runs meanwhile and after it.
void DragWithTheMouse(POINT from, POINT to);

// A key chord through the system's keyboard input, as the user's hand makes it: the modifiers go
// down, the key goes down and up, the modifiers come up. It reaches whatever window of the
// foreground thread has the focus.
void SendKeys(WORD key, std::initializer_list<WORD> modifiers = {});
// Runs the application's own message loop (with its dialog navigation and shortcuts) until done
// returns true or the time is up; returns done's last answer.
bool RunLoopUntil(const std::function<bool()>& done, DWORD milliseconds = 5000);
// Runs the application's message loop until nothing is waiting and nothing arrives for a while.
void RunLoopUntilIdle(DWORD quietMilliseconds = 100);

// An item of an open menu as the menu window shows it.
struct ShownMenuItem {
    std::string text;  // with "\t" and the shortcut
    UINT state;        // MF_GRAYED, MF_CHECKED, MF_SEPARATOR
    bool radio = false;
    bool operator==(const ShownMenuItem&) const = default;
};
// What a menu shows, read from the menu itself.
std::vector<ShownMenuItem> ItemsOf(HMENU menu);
// The open menu's window on the screen, or nullptr.
HWND OpenMenuWindow();
// Opens a menu with open (input that the loop takes), then, inside the menu, reads what it shows
// and presses keys in it, and runs the loop until the menu has gone. Empty when no menu opened.
std::vector<ShownMenuItem> OpenMenuAndPress(const std::function<void()>& open,
                                            std::initializer_list<WORD> keys);
