// Long drops on the real main window: the window stays alive, shows its progress, stops on Esc,
// and is back to normal afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/Varrow.h"
#include "framework/application.h"
#include "files/text_encoding.h"
#include "tests/support/drop_watch.h"
#include "tests/support/gui.h"
#include "tests/support/main_window_test.h"
#include "tests/support/moments.h"
#include "tests/support/temp_dir.h"

namespace {

// Expected digest line for the test files holding "abc".
constexpr char kAbcMd5[] = "900150983cd24fb0d6963f7d28e17f72";

// The share a caption shows ("Varrow - 37%"), or -1.
int PercentIn(const std::string& caption) {
    // Returns the number after "Varrow - " when the caption ends in "%". For example, "Varrow -
    // 37%" gives 37, while "Varrow" gives -1. std::stoi stops reading at the "%".
    const std::string prefix = "Varrow - ";
    if (caption.rfind(prefix, 0) != 0 || !caption.ends_with("%"))
        return -1;
    return std::stoi(caption.substr(prefix.size()));
}

// The system's shared wait cursor, so it can be compared directly with what GetCursor returns.
HCURSOR BusyCursor() {
    return ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT));
}

// Posted rather than sent, so it waits in the queue until the program next reads messages. The
// lParam holds a repeat count of 1 in its low word.
void PressEscape(HWND window) {
    ::PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
}

class DropProgressTest : public MainWindowTest {
  protected:
    // Enough files for a stamp drop to last a few turns, with the pickers set to kStamp.
    std::vector<std::string> FilesToStamp() {
        // Together the two pickers set the moment that every stamped file should get, kStamp.
        form->DateTimePicker1->Model().Replace(At(2024, 2, 29));
        form->DateTimePicker2->Model().Replace(At(2000, 1, 1, 10, 15, 37));
        // 2000 files of one byte each, so a stamp drop lasts long enough to be interrupted.
        return NumberedFiles(dir, 2000, [](int) { return "x"; });
    }
    const ULONGLONG kStamp = UtcFileTime(2024, 2, 29, 9, 15, 36);  // Berlin, winter

    TempDir dir;
};

}  // namespace

TEST_F(DropProgressTest, ALongDigestShowsItsShareRepaintsAndStopsOnEscWithWholeEntriesOnly) {
    RecordedBoxes boxes;
    const std::string a = dir.File("a.txt", "abc"), c = dir.File("c.txt", "abc");
    // An 8 GiB sparse file keeps the digest running long enough for the progress to show and for
    // Esc to arrive while it is read.
    const std::string big = SparseFile(dir, "big.bin", 8LL << 30);
    HWND window = form->WindowHandle();

    // Atomic because the other thread polls this flag while the UI thread sets it in OnPaint.
    std::atomic<bool> paintedMidDrop{false};
    HCURSOR cursorWhilePainting = nullptr;
    // Records only the paints made while the caption shows a share, that is, during the drop, and
    // notes the cursor at that moment.
    form->OnPaint = [&](TObject*, HDC) {
        if (PercentIn(WindowText(window)) >= 0) {
            cursorWhilePainting = ::GetCursor();
            paintedMidDrop = true;
        }
    };
    // Another thread reads the caption as another program would, asks for a paint, sends a
    // second drop, and presses Esc.
    std::vector<int> percents;
    bool captionUnreadable = false;
    HDROP later = MakeDrop({c});
    // Polls the caption until three distinct shares are seen or 60 s pass. A read that fails
    // because the window has not answered for 2 s marks captionUnreadable. The thread then asks
    // for a paint, waits up to 5 s for one, sends a second drop and posts Esc.
    std::thread other([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (percents.size() < 3 && std::chrono::steady_clock::now() < giveUp) {
            wchar_t text[64] = {};
            DWORD_PTR got = 0;
            if (!::SendMessageTimeoutW(window, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text),
                                       SMTO_ABORTIFHUNG, 2000, &got)) {
                captionUnreadable = true;
                break;
            }
            const int percent = PercentIn(WideToUtf8(text));
            // Keeps only changes, so the vector holds each distinct share once, in the order seen.
            // The later checks want at least two, in ascending order.
            if (percent >= 0 && (percents.empty() || percent != percents.back()))
                percents.push_back(percent);
            ::Sleep(10);
        }
        ::InvalidateRect(window, nullptr, FALSE);
        for (int i = 0; i < 500 && !paintedMidDrop; ++i)
            ::Sleep(10);
        // The second drop is sent while the first runs. The call returns once the drop is handled
        // or 5 s have passed.
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(form->Panel2->WindowHandle(), WM_DROPFILES,
                              reinterpret_cast<WPARAM>(later), 0, SMTO_ABORTIFHUNG, 5000, &result);
        PressEscape(window);
    });
    // SendDrop on this thread returns only when the first drop ends, which comes after the Esc.
    SendDrop(form->Panel2->WindowHandle(), {a, big});
    other.join();

    EXPECT_FALSE(captionUnreadable);
    EXPECT_GE(percents.size(), 2u);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_TRUE(paintedMidDrop);
    EXPECT_EQ(cursorWhilePainting, BusyCursor());
    // The digest in hand is given up with its name line; the stop is said in the list, with
    // no box.
    const std::string first = a + "\r\n" + kAbcMd5 + "\r\n中止しました (2 個のうち 1 個)";
    EXPECT_EQ(MemoText(), first);
    EXPECT_EQ(form->memMD5Digest->Lines().Count(), 3);
    EXPECT_EQ(form->DigestList->Entries().size(), 1u);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(WindowText(window), "Varrow");
    EXPECT_NE(::GetCursor(), BusyCursor());

    // The drop sent meanwhile waited for the end of the first, and works.
    PumpMessages();
    EXPECT_TRUE(DropReleased(later));
    // c holds "abc" too, so its digest is followed by the same-content note.
    EXPECT_EQ(MemoText(), first + "\r\n" + c + "\r\n" + kAbcMd5 + "\r\n1 行目と同じ内容");
}

TEST_F(DropProgressTest, EscStopsAStampDropAfterTheFileInHandButNotAnEscFromBeforeIt) {
    RecordedBoxes boxes;
    const std::vector<std::string> names = FilesToStamp();

    // An Esc meant for a drop before, still waiting when this one arrives.
    PressEscape(form->WindowHandle());
    ::Sleep(100);
    // The Esc posted 100 ms before this drop must not stop it, so every one of the 2000 files gets
    // kStamp.
    SendDrop(form->Panel1->WindowHandle(), names);
    for (const std::string& name : names) {
        ASSERT_EQ(TimesOf(name).write, kStamp) << name;
    }

    // An Esc while the drop runs, pressed once its tenth file has its time.
    for (const std::string& name : names)
        SetTimesOf(name, UtcFileTime(2001, 2, 3, 4, 5, 6));
    HWND window = form->WindowHandle();
    // Waits until the tenth file, index 9, has the stamp, giving up after 60 s, then posts Esc.
    std::thread hand([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (TimesOf(names[9]).write != kStamp && std::chrono::steady_clock::now() < giveUp)
            ::Sleep(1);
        PressEscape(window);
    });
    SendDrop(form->Panel1->WindowHandle(), names);
    hand.join();

    // Counts the leading run of stamped files. The Esc must end the drop at the tenth file or
    // later but before the last, and every file after the run must be untouched.
    std::size_t stamped = 0;
    while (stamped < names.size() && TimesOf(names[stamped]).write == kStamp)
        ++stamped;
    EXPECT_GE(stamped, 10u);
    EXPECT_LT(stamped, names.size());
    for (std::size_t i = stamped; i < names.size(); ++i) {
        ASSERT_NE(TimesOf(names[i]).write, kStamp) << names[i];
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(WindowText(form->WindowHandle()), "Varrow");
}

TEST_F(DropProgressTest, AStampDropKeepsTheMomentThePickersHeldWhenItArrived) {
    RecordedBoxes boxes;
    const std::vector<std::string> names = FilesToStamp();

    // A paint during the drop changes the pickers.
    bool changed = false;
    // Every paint during the drop moves the date picker. The files must still get kStamp, taken
    // from the pickers as they were when the drop arrived.
    form->OnPaint = [&](TObject*, HDC) {
        form->DateTimePicker1->Model().Replace(At(2030, 6, 1, 12));
        changed = true;
    };
    ::InvalidateRect(form->WindowHandle(), nullptr, FALSE);
    SendDrop(form->Panel1->WindowHandle(), names);

    EXPECT_TRUE(changed);
    for (const std::string& name : names) {
        ASSERT_EQ(TimesOf(name).write, kStamp) << name;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DropProgressTest, AFailureAfterALongDigestIsShownWithTheWindowBackToNormal) {
    const std::string a = dir.File("a.txt", "abc"), folder = dir.Folder("sub");
    // A 1 GiB sparse file of zeros, long enough for progress to show before the folder is reached.
    const std::string zeros = SparseFile(dir, "zeros.bin", 1LL << 30);
    std::string memoAtBox, captionAtBox, boxText;
    HCURSOR cursorAtBox = nullptr;
    // Runs while the box is shown and captures the listing, caption and cursor at that moment. The
    // checks want the progress caption and busy cursor already gone.
    RecordedBoxes atBox([&](const ShownBox& box) {
        boxText = box.text;
        memoAtBox = MemoText();
        captionAtBox = WindowText(form->WindowHandle());
        cursorAtBox = ::GetCursor();
    });
    // The drop stops at the folder, so the second a is never reached.
    SendDrop(form->Panel2->WindowHandle(), {a, zeros, folder, a});

    // 2^30 zero bytes, from md5sum.
    const std::string listed =
        a + "\r\n" + kAbcMd5 + "\r\n" + zeros + "\r\ncd573cfaace07e7949bc0c46028904ff";
    EXPECT_EQ(memoAtBox, listed);
    EXPECT_EQ(captionAtBox, "Varrow");
    EXPECT_NE(cursorAtBox, BusyCursor());
    EXPECT_EQ(boxText.rfind("ファイル \"" + folder + "\". ", 0), 0u) << boxText;
    EXPECT_EQ(MemoText(), listed);
}

namespace {

// The captions a window is given while alive, as they are set.
class CaptionsSet {
  public:
    // The hook procedure is static, so watched_ and seen_ are shared. A second instance would take
    // over the window and clear the first one's record.
    explicit CaptionsSet(HWND window) {
        watched_ = window;
        seen_.clear();
        // WH_CALLWNDPROC on this thread sees each message sent to a window of this thread. Only
        // WM_SETTEXT to the watched window is kept, so a caption that is set and then restored
        // still shows.
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, Record, nullptr, ::GetCurrentThreadId());
    }
    ~CaptionsSet() { ::UnhookWindowsHookEx(hook_); }
    const std::vector<std::string>& Seen() const { return seen_; }

  private:
    static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && call->hwnd == watched_ && call->message == WM_SETTEXT)
            seen_.push_back(WideToUtf8(reinterpret_cast<const wchar_t*>(call->lParam)));
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HWND watched_ = nullptr;
    static inline std::vector<std::string> seen_;
    HHOOK hook_;
};

}  // namespace

TEST_F(DropProgressTest, AShortDropShowsNoProgressAtAll) {
    RecordedBoxes boxes;
    // Drops that take a few turns and still end well within the 0.4 s before progress shows.
    const std::string medium = SparseFile(dir, "medium.bin", 48LL << 20);
    const std::vector<std::string> files = NumberedFiles(dir, 400, [](int) { return "abc"; });
    const HCURSOR before = ::GetCursor();
    CaptionsSet captions(form->WindowHandle());
    // Times each drop on its own: digest is the first drop, and stamp is what remains after
    // subtracting it.
    const ULONGLONG start = ::GetTickCount64();
    SendDrop(form->Panel2->WindowHandle(), {medium});
    const ULONGLONG digest = ::GetTickCount64() - start;
    SendDrop(form->Panel1->WindowHandle(), files);
    const ULONGLONG stamp = ::GetTickCount64() - start - digest;
    // At 350 ms or more a drop is too near the 0.4 s threshold for the lack of progress to prove
    // anything, so the test is skipped.
    if (std::max(digest, stamp) >= 350)
        GTEST_SKIP() << "a drop took " << std::max(digest, stamp)
                     << " ms: too slow here to be short";
    EXPECT_TRUE(captions.Seen().empty()) << captions.Seen().front();
    EXPECT_EQ(::GetCursor(), before);
    EXPECT_EQ(WindowText(form->WindowHandle()), "Varrow");
    EXPECT_TRUE(boxes.Boxes().empty());
}

namespace {

// The three ways a close request reaches the window during a drop.
enum class CloseWay { CloseButton, AltF4, PostedClose };

// Alt down, F4 down, F4 up, Alt up, sent as real input. The last two entries carry
// KEYEVENTF_KEYUP.
void PressAltF4() {
    INPUT keys[4] = {};
    const WORD codes[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = codes[i];
        keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    ::SendInput(4, keys, sizeof(INPUT));
}

class CloseMidDigestTest : public DropProgressTest,
                           public ::testing::WithParamInterface<CloseWay> {};

}  // namespace

TEST_P(CloseMidDigestTest, StopsTheDigestWithWholeEntriesAndClosesWithinASecond) {
    RecordedBoxes boxes;
    const std::string a = dir.File("a.txt", "abc");
    // A name wider than the text box, and the last line while it is read.
    const std::string big = SparseFile(dir, std::string(60, 'b') + ".bin", 8LL << 30);
    HWND window = form->WindowHandle(), memo = form->memMD5Digest->WindowHandle();
    // The close button's position is read before the drop starts.
    const POINT closeButton = CloseButtonOf(window);
    ::SetForegroundWindow(window);
    PumpMessages();

    // Where the text box is scrolled to in the middle of the drop.
    std::atomic<int> scrolledMidDrop{-1};
    // Records the horizontal scroll position while progress shows. It stays -1 until then.
    form->OnPaint = [&](TObject*, HDC) {
        if (PercentIn(WindowText(window)) >= 0)
            scrolledMidDrop = ::GetScrollPos(memo, SB_HORZ);
    };
    std::atomic<ULONGLONG> asked{0};
    // Waits for the caption to show at least 5%, or for 60 s to pass. It then asks for a paint,
    // waits up to 5 s for the scroll to be recorded, notes the time and closes the window the
    // chosen way.
    std::thread user([&] {
        // Well into the drop: its progress is showing.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            wchar_t text[64] = {};
            DWORD_PTR got = 0;
            ::SendMessageTimeoutW(window, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text),
                                  SMTO_ABORTIFHUNG, 2000, &got);
            if (PercentIn(WideToUtf8(text)) >= 5 || std::chrono::steady_clock::now() > giveUp)
                break;
            ::Sleep(10);
        }
        ::InvalidateRect(window, nullptr, FALSE);
        for (int i = 0; i < 500 && scrolledMidDrop < 0; ++i)
            ::Sleep(10);
        asked = ::GetTickCount64();
        switch (GetParam()) {
            case CloseWay::CloseButton:
                SendMouseClickAt(closeButton);
                break;
            case CloseWay::AltF4:
                PressAltF4();
                break;
            case CloseWay::PostedClose:
                ::PostMessageW(window, WM_CLOSE, 0, 0);
                break;
        }
    });
    ::PostMessageW(form->Panel2->WindowHandle(), WM_DROPFILES,
                   reinterpret_cast<WPARAM>(MakeDrop({a, big})), 0);
    // The drop is posted, so it starts inside this loop. The loop runs until the window is gone or
    // HandleMessage returns false.
    while (::IsWindow(window) && Application->HandleMessage()) {
    }
    const ULONGLONG closed = ::GetTickCount64();
    user.join();
    PumpMessages();  // the end of the program's loop that the closing window asks for

    EXPECT_FALSE(::IsWindow(window));
    // The window must close within a second of the request.
    EXPECT_LT(closed - asked, 1000u);
    const TStrings& lines = form->memMD5Digest->Lines();
    // Three lines: a's name and digest, then the stop line. big left no line.
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines[0], a);
    EXPECT_EQ(lines[1], kAbcMd5);
    EXPECT_EQ(lines[2], "中止しました (2 個のうち 1 個)");
    EXPECT_TRUE(boxes.Boxes().empty());
    // 0 means the box was not scrolled to show the long name.
    EXPECT_EQ(scrolledMidDrop, 0);
}

// Runs the close test once for each of the three ways.
INSTANTIATE_TEST_SUITE_P(Ways, CloseMidDigestTest,
                         ::testing::Values(CloseWay::CloseButton, CloseWay::AltF4,
                                           CloseWay::PostedClose));
