/*
 * Helpers for window tests: message boxes are recorded rather than shown, shell-style file drops
 * are built and sent, actions run on a thread timer while a modal loop owns the thread, and mouse
 * and keyboard input goes through SendInput. The recorded boxes and the actions of live WhileModal
 * objects are file-scope state, so only one RecordedBoxes should be alive at a time, and each
 * watcher's action is keyed by its timer. RunLoopUntil pumps through the Application until a
 * condition holds or time runs out, and the drag and menu helpers build on it. A global test
 * environment initialises the Application before any test runs.
 */
#include "tests/support/gui.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <map>

#include "framework/application.h"
#include "files/text_encoding.h"

namespace {

// Shared by RecordBox and RecordedBoxes, since a plain function pointer carries no context.
std::vector<ShownBox> recorded;
std::function<void(const ShownBox&)> atEachBox;

// Answers every box with OK, so the code that showed it goes on as if OK had been pressed.
int WINAPI RecordBox(HWND, LPCWSTR text, LPCWSTR caption, UINT flags) {
    recorded.push_back({WideToUtf8(text), WideToUtf8(caption), flags});
    if (atEachBox)
        atEachBox(recorded.back());
    return IDOK;
}

// The actions of the WhileModal objects alive, by timer; several may watch at once (a menu
// that opens a dialog).
std::map<UINT_PTR, std::function<bool()>> modalActions;

// Every test program that drives windows needs the application initialised.
class ApplicationEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        Application->Initialize();
        Application->SetTitle("Varrow");
    }
};
// Registered during static initialisation so that it is in place before the tests run; Google Test
// owns it from here.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

namespace {

// A drop block as the shell makes one: the header, then each name and its end, then an empty
// name. Names of wchar_t make a wide block.
template <typename Char>
HDROP MakeDropOf(const std::vector<std::basic_string<Char>>& names, POINT point) {
    // One unit for the empty name at the end, then each name's length plus its terminator: names
    // "a" and "bc" need 1 + 2 + 3 = 6.
    std::size_t units = 1;
    for (const auto& name : names)
        units += name.size() + 1;
    // GHND makes the block moveable and zeroed, so the final empty name is already there.
    HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + units * sizeof(Char));
    auto* header = static_cast<DROPFILES*>(::GlobalLock(memory));
    // pFiles is the offset of the first name, right after the header.
    header->pFiles = sizeof(DROPFILES);
    header->pt = point;
    header->fNC = FALSE;
    header->fWide = sizeof(Char) == sizeof(wchar_t);
    auto* p = reinterpret_cast<Char*>(header + 1);
    for (const auto& name : names) {
        std::memcpy(p, name.c_str(), (name.size() + 1) * sizeof(Char));
        p += name.size() + 1;
    }
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

template <typename Char>
void SendDropOf(HWND window, const std::vector<std::basic_string<Char>>& names, POINT point) {
    HDROP drop = MakeDropOf(names, point);
    ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    // The window should end the drop with DragFinish, which frees the block; a freed handle then
    // reports size 0.
    EXPECT_TRUE(DropReleased(drop)) << "the drop was not finished";
}

}  // namespace

HDROP MakeDrop(const std::vector<std::string>& names, POINT point) {
    return MakeDropOf(names, point);
}

HDROP MakeWideDrop(const std::vector<std::wstring>& names, POINT point) {
    return MakeDropOf(names, point);
}

bool DropReleased(HDROP drop) {
    return ::GlobalSize(drop) == 0;
}

void SendDrop(HWND window, const std::vector<std::string>& names, POINT point) {
    SendDropOf(window, names, point);
}

void SendWideDrop(HWND window, const std::vector<std::wstring>& names, POINT point) {
    SendDropOf(window, names, point);
}

RecordedBoxes::RecordedBoxes(std::function<void(const ShownBox&)> atBox) {
    // Earlier boxes are forgotten, and every box shown through the Application goes to RecordBox
    // until the destructor puts MessageBoxW back.
    recorded.clear();
    atEachBox = std::move(atBox);
    Application->MessageBoxFunction = RecordBox;
}

RecordedBoxes::~RecordedBoxes() {
    Application->MessageBoxFunction = ::MessageBoxW;
    atEachBox = nullptr;
}

const std::vector<ShownBox>& RecordedBoxes::Boxes() const {
    return recorded;
}

WhileModal::WhileModal(std::function<bool()> action) {
    // A thread timer with no window: its WM_TIMER reaches Tick every 50 ms through whatever loop
    // dispatches messages, a dialog's or a menu's modal loop included.
    timer_ = ::SetTimer(nullptr, 0, 50, Tick);
    modalActions[timer_] = std::move(action);
}

WhileModal::~WhileModal() {
    ::KillTimer(nullptr, timer_);
    modalActions.erase(timer_);
}

void CALLBACK WhileModal::Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    // The watcher may be gone, or its action already finished and cleared.
    const auto found = modalActions.find(timer);
    if (found == modalActions.end() || !found->second)
        return;
    // A copy: the action may start a modal loop in which other timers tick.
    const std::function<bool()> action = found->second;
    // True means finished: the action is cleared so it runs no more, while the timer lives until
    // the destructor; the map is searched again because a modal loop in the action may have
    // changed it.
    if (action()) {
        if (const auto still = modalActions.find(timer); still != modalActions.end())
            still->second = nullptr;
    }
}

// Finds the first visible window of this thread with the system dialog class #32770, other than
// except; nullptr when there is none.
HWND FindThreadDialog(HWND except) {
    struct Search {
        HWND except, found;
    } search{except, nullptr};
    struct Visit {
        static BOOL CALLBACK Window(HWND w, LPARAM p) {
            auto* s = reinterpret_cast<Search*>(p);
            wchar_t name[64];
            ::GetClassNameW(w, name, 64);
            if (w != s->except && ::IsWindowVisible(w) && std::wcscmp(name, L"#32770") == 0) {
                s->found = w;
                return FALSE;
            }
            return TRUE;
        }
    };
    ::EnumThreadWindows(::GetCurrentThreadId(), Visit::Window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length));
    return WideToUtf8(text);
}

// The window's screen rectangle, mapped into its parent's client coordinates.
RECT RectInParent(HWND window) {
    RECT r;
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Asserts that the memo is scrolled fully left, that its first visible line starts inside the
// client area, and that its last line's top lies inside it too.
void ExpectLastLinesFromTheirStart(HWND memo, const std::string& when) {
    EXPECT_EQ(::GetScrollPos(memo, SB_HORZ), 0) << when;
    const auto first = static_cast<WPARAM>(::SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0));
    const LRESULT firstShown =
        ::SendMessageW(memo, EM_POSFROMCHAR, ::SendMessageW(memo, EM_LINEINDEX, first, 0), 0);
    // The positions come back as 16-bit halves; the short cast keeps a position left of or above
    // the client area negative.
    EXPECT_GE(static_cast<short>(LOWORD(firstShown)), 0) << when;
    const LRESULT lastLine = ::SendMessageW(memo, EM_GETLINECOUNT, 0, 0) - 1;
    const LRESULT lastShown =
        ::SendMessageW(memo, EM_POSFROMCHAR, ::SendMessageW(memo, EM_LINEINDEX, lastLine, 0), 0);
    RECT client;
    ::GetClientRect(memo, &client);
    EXPECT_GE(static_cast<short>(HIWORD(lastShown)), 0) << when;
    EXPECT_LT(static_cast<short>(HIWORD(lastShown)), client.bottom) << when;
}

std::string BesideTheTests(const char* name) {
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::string program = WideToUtf8(path);
    // Keeps everything up to the last backslash of the program's path, then appends name.
    return program.substr(0, program.find_last_of('\\') + 1) + name;
}

void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

namespace {

// A click of the given buttons at a point of the screen.
void SendClickAt(POINT point, DWORD down, DWORD up) {
    const int x = point.x, y = point.y;
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    // A move to the point, then the button down and up there, sent as one batch.
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        // Absolute mouse coordinates span 0 to 65535 across the primary screen: x 959 on a
        // 1920-pixel screen gives MulDiv(959, 65535, 1919) = 32750.
        input.mi.dx = MulDiv(x, 65535, width - 1);
        input.mi.dy = MulDiv(y, 65535, height - 1);
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = down | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = up | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(3, inputs, sizeof(INPUT));
}

void SendClick(HWND window, DWORD down, DWORD up) {
    RECT r;
    ::GetWindowRect(window, &r);
    SendClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, down, up);
}

}  // namespace

void SendMouseClickAt(POINT point) {
    SendClickAt(point, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
}

void SendMouseClick(HWND window) {
    SendClick(window, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
}

void SendRightClick(HWND window) {
    SendClick(window, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
}

void DragWithTheMouse(POINT from, POINT to) {
    // Another hand moves the mouse while this thread's loop takes what it does, as the system's
    // sizing and moving loops take it, step by step.
    std::atomic<bool> done{false};
    std::thread hand([&] {
        // The 40 ms pause after each event gives the pumping thread time to take it before the
        // next one comes.
        const auto send = [](POINT at, DWORD flags) {
            const int width = ::GetSystemMetrics(SM_CXSCREEN);
            const int height = ::GetSystemMetrics(SM_CYSCREEN);
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dx = MulDiv(at.x, 65535, width - 1);
            input.mi.dy = MulDiv(at.y, 65535, height - 1);
            input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
            ::SendInput(1, &input, sizeof input);
            ::Sleep(40);
        };
        send(from, MOUSEEVENTF_MOVE);
        send(from, MOUSEEVENTF_LEFTDOWN);
        // Eight moves along the straight line: from (0,0) to (80,40), step 3 is at (30,15).
        constexpr int kSteps = 8;
        for (int step = 1; step <= kSteps; ++step) {
            send({from.x + (to.x - from.x) * step / kSteps,
                  from.y + (to.y - from.y) * step / kSteps},
                 MOUSEEVENTF_MOVE);
        }
        send(to, MOUSEEVENTF_LEFTUP);
        done = true;
    });
    // Pumps until the hand is done, for up to 10 seconds, then joins it and lets the remaining
    // messages settle.
    RunLoopUntil([&] { return done.load(); }, 10000);
    hand.join();
    RunLoopUntilIdle();
}

// Modifiers go down in order, then the key down and up, then the modifiers up in reverse, all as
// one batch; Ctrl+Shift+S releases Shift before Ctrl.
void SendKeys(WORD key, std::initializer_list<WORD> modifiers) {
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD vk, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        // The scan code is filled in too, for readers of the scan code rather than of the virtual
        // key.
        input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    for (WORD modifier : modifiers)
        add(modifier, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m)
        add(*m, KEYEVENTF_KEYUP);
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool RunLoopUntil(const std::function<bool()>& done, DWORD milliseconds) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        // Peeked but not removed: HandleMessage takes it and dispatches it through the
        // Application.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // WM_QUIT stays in the queue for the outer loop, and the condition decides the result.
            if (msg.message == WM_QUIT)
                return done();
            Application->HandleMessage();
        }
        if (done())
            return true;
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap; otherwise
        // the loop waits up to 10 ms for new input.
        if (::GetTickCount() - start >= milliseconds)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Done once the queue has shown no message for quietMilliseconds; the result on timeout is
// ignored.
void RunLoopUntilIdle(DWORD quietMilliseconds) {
    DWORD quietSince = ::GetTickCount();
    RunLoopUntil([&] {
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
            quietSince = ::GetTickCount();
        return ::GetTickCount() - quietSince >= quietMilliseconds;
    });
}

POINT CloseButtonOf(HWND window) {
    RECT r;
    ::GetWindowRect(window, &r);
    RECT client;
    ::GetClientRect(window, &client);
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    // Along the middle of the title bar, from the right: the middle of the first run of
    // HTCLOSE.
    const int y = (r.top + client.top) / 2;
    // first and last are the run's left and right ends, found scanning from the right: hits from
    // 1890 down to 1850 give x 1870.
    int first = -1, last = -1;
    for (int x = r.right - 1; x > r.left; --x) {
        const LRESULT hit = ::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y));
        if (hit == HTCLOSE) {
            last = last < 0 ? x : last;
            first = x;
        } else if (last >= 0) {
            break;
        }
    }
    EXPECT_GE(last, 0) << "no close button";
    return {(first + last) / 2, y};
}

void ClickWithTheMouse(HWND window) {
    SendMouseClick(window);
    // Pumps for 300 ms with PumpMessages rather than the Application, so the click can take
    // effect.
    for (const DWORD start = ::GetTickCount(); ::GetTickCount() - start < 300;) {
        PumpMessages();
        ::Sleep(10);
    }
}

std::vector<ShownMenuItem> ItemsOf(HMENU menu) {
    std::vector<ShownMenuItem> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        // Type, state and text are read by position; the state is mapped onto MF_ flags, and the
        // text is cut at 128 units.
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 128;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        const UINT state = (info.fType & MFT_SEPARATOR ? MF_SEPARATOR : 0) |
                           (info.fState & MFS_GRAYED ? MF_GRAYED : 0) |
                           (info.fState & MFS_CHECKED ? MF_CHECKED : 0);
        items.push_back({WideToUtf8(text), state, (info.fType & MFT_RADIOCHECK) != 0});
    }
    return items;
}

HWND OpenMenuWindow() {
    // #32768 is the system class of popup menus; one that exists but is hidden counts as no menu.
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    return menu != nullptr && ::IsWindowVisible(menu) ? menu : nullptr;
}

std::vector<ShownMenuItem> OpenMenuAndPress(const std::function<void()>& open,
                                            std::initializer_list<WORD> keys) {
    std::vector<ShownMenuItem> shown;
    bool opened = false;
    // open may block in the menu's modal loop, so the timer action reads the items and sends the
    // keys once the menu window appears, then reports done.
    WhileModal inMenu([&] {
        HWND window = OpenMenuWindow();
        if (window == nullptr)
            return false;
        opened = true;
        shown = ItemsOf(reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0)));
        for (WORD key : keys)
            SendKeys(key);
        return true;
    });
    open();
    // Waits until the menu has been seen and has closed again, then lets its results settle.
    RunLoopUntil([&] { return opened && OpenMenuWindow() == nullptr; });
    RunLoopUntilIdle();
    return shown;
}
