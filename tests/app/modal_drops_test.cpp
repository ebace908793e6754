// While a modal window of the program is up (an error box, the About dialog), the main window
// takes no click, and drops made on it wait until the modal window has closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "app/About.h"
#include "app/Varrow.h"
#include "framework/application.h"
#include "framework/topmost.h"
#include "tests/support/gui.h"
#include "tests/support/main_window_test.h"
#include "tests/support/moments.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr char kAbcMd5[] = "900150983cd24fb0d6963f7d28e17f72";
// Long enough for a drop handled at once to be seen before the test looks.
constexpr DWORD kWaitLongEnough = 300;

void PostDrop(HWND window, HDROP drop) {
    ::PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}

HWND AboutDialog() {
    HWND dialog = ::FindWindowW(nullptr, L"バージョン情報");
    return dialog != nullptr && ::IsWindowVisible(dialog) ? dialog : nullptr;
}

HWND OkButtonOf(HWND dialog) {
    return ::FindWindowExW(dialog, nullptr, L"BUTTON", L"OK");
}

// Dispatches until done() holds, or gives up after a while.
void HandleMessagesUntil(const std::function<bool()>& done) {
    for (const ULONGLONG start = ::GetTickCount64();
         !done() && ::GetTickCount64() - start < 30000;) {
        PumpMessages();
        ::Sleep(10);
    }
}

// Another program's always-on-top window over the whole work area, made and served by a thread
// of its own, so that no modal scope of the program disables it.
class ForeignTopMostWindow {
  public:
    ForeignTopMostWindow() {
        thread_ = std::thread([this] {
            RECT work;
            ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
            HWND window = ::CreateWindowExW(
                WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"another program", WS_POPUP | WS_VISIBLE,
                work.left, work.top, work.right - work.left, work.bottom - work.top, nullptr,
                nullptr, nullptr, nullptr);
            window_ = window;
            MSG msg;
            while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
                ::DispatchMessageW(&msg);
            ::DestroyWindow(window);
        });
        while (window_ == nullptr)
            ::Sleep(1);
        ::Sleep(200);  // shown and stacked
    }
    ~ForeignTopMostWindow() {
        ::PostThreadMessageW(::GetWindowThreadProcessId(window_, nullptr), WM_QUIT, 0, 0);
        thread_.join();
    }
    HWND Handle() const { return window_; }

  private:
    std::atomic<HWND> window_{nullptr};
    std::thread thread_;
};

// Whether upper stands above lower in the stacking order of the screen's windows.
bool StandsAbove(HWND upper, HWND lower) {
    for (HWND w = ::GetWindow(upper, GW_HWNDNEXT); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (w == lower)
            return true;
    }
    return false;
}

class ModalDropTest : public MainWindowTest {
  protected:
    TempDir dir;
};

}  // namespace

TEST_F(ModalDropTest, ADropMadeWhileAnErrorBoxIsUpWaitsForItsOkAndRaisesNoSecondBox) {
    // A folder cannot be read for a digest; a name that is gone cannot be stamped.
    const std::string first = dir.Folder("first"), second = dir.Path("second");
    HDROP later = MakeDrop({second});
    std::vector<std::string> texts;  // of each box, in the order they came
    bool twoAtOnce = false, laterWaited = false;
    HWND firstBox = nullptr;
    ULONGLONG droppedAt = 0;
    WhileModal user([&] {
        HWND box = FindThreadDialog();
        if (box == nullptr)
            return false;
        twoAtOnce = twoAtOnce || FindThreadDialog(box) != nullptr;
        if (firstBox == nullptr) {
            firstBox = box;
            texts.push_back(WindowText(::GetDlgItem(box, 0xFFFF)));
            PostDrop(form->Panel1->WindowHandle(), later);  // the other panel, as it may be
            droppedAt = ::GetTickCount64();
            return false;
        }
        if (::IsWindow(firstBox)) {
            if (::GetTickCount64() - droppedAt < kWaitLongEnough)
                return false;
            laterWaited = !DropReleased(later);
            SendMouseClick(::GetDlgItem(firstBox, IDOK));
            firstBox = HWND(-1);  // closing
            return false;
        }
        texts.push_back(WindowText(::GetDlgItem(box, 0xFFFF)));
        SendMouseClick(::GetDlgItem(box, IDOK));
        return true;
    });
    ::SetForegroundWindow(form->WindowHandle());
    PumpMessages();
    HDROP drop = MakeDrop({first});
    PostDrop(form->Panel2->WindowHandle(), drop);
    HandleMessagesUntil([&] { return DropReleased(later) && FindThreadDialog() == nullptr; });

    EXPECT_FALSE(twoAtOnce);
    EXPECT_TRUE(laterWaited);
    EXPECT_TRUE(DropReleased(drop));
    EXPECT_TRUE(DropReleased(later));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find(first), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find(second), std::string::npos) << texts[1];
}

TEST_F(ModalDropTest, ADropMadeWhileTheAboutDialogIsOpenWaitsForItToClose) {
    RecordedBoxes boxes;
    const std::string a = dir.File("a.txt", "abc");
    HDROP drop = MakeDrop({a});
    std::string memoWhileOpen = "(not seen)";
    bool waited = false;
    ULONGLONG droppedAt = 0;
    WhileModal user([&] {
        HWND dialog = AboutDialog();
        if (dialog == nullptr)
            return false;
        if (droppedAt == 0) {
            PostDrop(form->Panel2->WindowHandle(), drop);
            droppedAt = ::GetTickCount64();
            return false;
        }
        if (::GetTickCount64() - droppedAt < kWaitLongEnough)
            return false;
        memoWhileOpen = MemoText();
        waited = !DropReleased(drop);
        SendMouseClick(OkButtonOf(dialog));
        return true;
    });
    ::SetForegroundWindow(form->WindowHandle());
    PumpMessages();
    SendMouseClick(form->Label5->WindowHandle());  // the version link
    HandleMessagesUntil([&] { return DropReleased(drop) && AboutDialog() == nullptr; });

    EXPECT_EQ(memoWhileOpen, "");
    EXPECT_TRUE(waited);
    EXPECT_TRUE(DropReleased(drop));
    EXPECT_EQ(MemoText(), a + "\r\n" + kAbcMd5);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ModalDropTest, AClickOnTheMainWindowWhileTheAboutDialogIsOpenChangesNothing) {
    FixedClock clock(At(2026, 3, 4, 15, 0, 0, 0));
    form->Clock = &clock;
    form->DateTimePicker1->Model().Replace(At(2001, 1, 1));
    HWND nowButton = form->Button1->WindowHandle();  // 現時刻
    int step = 0;
    ULONGLONG clickedAt = 0;
    WhileModal user([&] {
        HWND dialog = AboutDialog();
        if (dialog == nullptr)
            return false;
        if (step == 0) {
            SendMouseClick(nowButton);
            clickedAt = ::GetTickCount64();
            step = 1;
            return false;
        }
        if (::GetTickCount64() - clickedAt < kWaitLongEnough)
            return false;
        SendMouseClick(OkButtonOf(dialog));
        return true;
    });
    ::SetForegroundWindow(form->WindowHandle());
    PumpMessages();
    SendMouseClick(form->Label5->WindowHandle());
    HandleMessagesUntil([&] { return step == 1 && AboutDialog() == nullptr; });
    PumpMessages();
    EXPECT_EQ(Millis(form->DateTimePicker1->Model().Date()), Millis(At(2001, 1, 1)));

    // The same click with the dialog closed does what it says.
    ClickWithTheMouse(nowButton);
    EXPECT_EQ(Millis(form->DateTimePicker1->Model().Date()), Millis(At(2026, 3, 4, 15)));
}

TEST_F(ModalDropTest, AnErrorBoxStandsAboveAnotherProgramsAlwaysOnTopWindowWithTheFocus) {
    // As a second Varrow's box would open under the first one's window: a window of another
    // program, always on top and over the whole screen, came after the main window.
    ForeignTopMostWindow other;
    ASSERT_TRUE(StandsAbove(other.Handle(), form->WindowHandle()));
    bool topMost = false, above = false, focused = false, clickMissed = false;
    int ticksSinceClick = -1;
    WhileModal user([&] {
        HWND box = FindThreadDialog();
        if (box == nullptr)
            return ticksSinceClick >= 0;
        if (ticksSinceClick < 0) {
            topMost = IsTopMost(box);
            above = StandsAbove(box, other.Handle());
            focused = ::GetForegroundWindow() == box;
            // A click where its button shows reaches it only if nothing covers it.
            SendMouseClick(::GetDlgItem(box, IDOK));
            ticksSinceClick = 0;
            return false;
        }
        if (++ticksSinceClick < 100)
            return false;
        clickMissed = true;  // closed all the same, so that the test ends
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
    });
    HDROP drop = MakeDrop({dir.Path("missing.txt")});
    PostDrop(form->Panel1->WindowHandle(), drop);
    HandleMessagesUntil([&] { return DropReleased(drop) && FindThreadDialog() == nullptr; });
    EXPECT_GE(ticksSinceClick, 0) << "no box";
    EXPECT_TRUE(topMost);
    EXPECT_TRUE(above);
    EXPECT_TRUE(focused);
    EXPECT_FALSE(clickMissed) << "the click where its OK button shows did not reach the box";
    EXPECT_TRUE(IsTopMost(form->WindowHandle()));
}
