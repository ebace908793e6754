// The main window's frame as the user handles it: dragged larger and smaller by its corner, put
// back where and as large as it was, on a screen that exists; and the list after drops that Esc
// or an error ended.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <chrono>
#include <optional>
#include <thread>

#include "app/Varrow.h"
#include "framework/application.h"
#include "framework/settings.h"
#include "files/text_encoding.h"
#include "tests/support/drop_watch.h"
#include "tests/support/gui.h"
#include "tests/support/main_window_test.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr wchar_t kPlacement[] = L"WindowPlacement";

SIZE ClientSize(HWND window) {
    RECT r;
    ::GetClientRect(window, &r);
    return {r.right, r.bottom};
}

RECT WindowRect(HWND window) {
    RECT r;
    ::GetWindowRect(window, &r);
    return r;
}

// A point of the window's lower right corner where the system's hit test offers to size it.
POINT SizingCorner(HWND window) {
    const RECT r = WindowRect(window);
    for (int in = 0; in < 20; ++in) {
        const POINT p{r.right - 1 - in, r.bottom - 1 - in};
        if (::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == HTBOTTOMRIGHT)
            return p;
    }
    ADD_FAILURE() << "no sizing corner";
    return {r.right - 1, r.bottom - 1};
}

// Whether the list shows the whole of one of its lines, from its first column.
bool ShowsWholeLine(HWND memo, int line) {
    const LRESULT start = ::SendMessageW(memo, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    const LRESULT length = ::SendMessageW(memo, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    std::wstring text(static_cast<std::size_t>(length) + 2, L'\0');
    *reinterpret_cast<WORD*>(text.data()) = static_cast<WORD>(text.size());
    text.resize(static_cast<std::size_t>(::SendMessageW(memo, EM_GETLINE, static_cast<WPARAM>(line),
                                                        reinterpret_cast<LPARAM>(text.data()))));
    HDC dc = ::GetDC(memo);
    HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(memo, WM_GETFONT, 0, 0)));
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    ::SelectObject(dc, old);
    ::ReleaseDC(memo, dc);
    const int left = static_cast<short>(LOWORD(::SendMessageW(memo, EM_POSFROMCHAR, start, 0)));
    return ::GetScrollPos(memo, SB_HORZ) == 0 && left >= 0 &&
           left + extent.cx <= ClientSize(memo).cx;
}

class WindowFrameTest : public MainWindowTest {
  protected:
    void SetUp() override {
        keptAlgorithm_ = ReadSettingString(L"DigestAlgorithm");
        MainWindowTest::SetUp();
        ::SetForegroundWindow(form->WindowHandle());
        RunLoopUntilIdle();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Varrow", kPlacement);
        if (keptAlgorithm_)
            WriteSettingString(L"DigestAlgorithm", *keptAlgorithm_);
    }

    // Lists a file's SHA-256, a line wider than the list at the design's size.
    void ListSha256Of(const std::string& name) {
        form->DigestList->SetAlgorithm(TDigestAlgorithm::Sha256);
        SendDrop(form->Panel2->WindowHandle(), {name});
    }

    // The window closed as the user closes it, and opened anew as at the next start.
    void CloseAndOpenAgain() {
        HWND window = form->WindowHandle();
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        RunLoopUntil([&] { return !::IsWindow(window); });
        PumpMessages();  // the end of the program's loop that the closing window asks for
        OpenAnew();
    }
    void OpenAnew() {
        delete form;
        form = Application->CreateForm<TfrmVarrow>();
        form->Show();
        RunLoopUntilIdle();
    }

    TempDir dir;

  private:
    std::optional<std::string> keptAlgorithm_;
};

}  // namespace

TEST_F(WindowFrameTest, DraggedByItsCornerTheWindowGrowsItsListToAWholeSha256LineAndOpensSoAgain) {
    RecordedBoxes boxes;
    HWND window = form->WindowHandle();
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    ListSha256Of(dir.File("a.txt", "abc"));
    HWND memo = form->memMD5Digest->WindowHandle();
    ASSERT_EQ(form->memMD5Digest->Lines().Count(), 2);
    EXPECT_FALSE(ShowsWholeLine(memo, 1)) << "the design's list is narrower than the line";

    // No smaller than the design.
    const SIZE design = ClientSize(window);
    POINT corner = SizingCorner(window);
    DragWithTheMouse(corner, {corner.x - 150, corner.y - 150});
    EXPECT_EQ(ClientSize(window).cx, design.cx);
    EXPECT_EQ(ClientSize(window).cy, design.cy);

    // Larger: what is above stays, the panels and the list grow, the link keeps to the corner.
    TWinControl* const fixed[] = {form->Label1,  form->DateTimePicker1, form->DateTimePicker2,
                                  form->Button1, form->Button2,         form->Label2};
    std::vector<RECT> fixedBefore;
    for (TWinControl* control : fixed)
        fixedBefore.push_back(RectInParent(control->WindowHandle()));
    const RECT panel1 = RectInParent(form->Panel1->WindowHandle());
    const RECT panel2 = RectInParent(form->Panel2->WindowHandle());
    const RECT list = RectInParent(memo);
    const RECT link = RectInParent(form->Label5->WindowHandle());
    constexpr int dx = 320, dy = 90;
    corner = SizingCorner(window);
    DragWithTheMouse(corner, {corner.x + dx, corner.y + dy});
    ASSERT_EQ(ClientSize(window).cx, design.cx + dx);
    EXPECT_EQ(ClientSize(window).cy, design.cy + dy);
    for (std::size_t i = 0; i < std::size(fixed); ++i) {
        const RECT now = RectInParent(fixed[i]->WindowHandle());
        EXPECT_TRUE(::EqualRect(&fixedBefore[i], &now)) << i;
    }
    const auto expectRect = [](HWND control, RECT expected, const char* what) {
        const RECT r = RectInParent(control);
        EXPECT_EQ(r.left, expected.left) << what;
        EXPECT_EQ(r.top, expected.top) << what;
        EXPECT_EQ(r.right, expected.right) << what;
        EXPECT_EQ(r.bottom, expected.bottom) << what;
    };
    expectRect(form->Panel1->WindowHandle(),
               {panel1.left, panel1.top, panel1.right + dx, panel1.bottom}, "upper panel");
    expectRect(form->Panel2->WindowHandle(),
               {panel2.left, panel2.top, panel2.right + dx, panel2.bottom + dy}, "lower panel");
    expectRect(memo, {list.left, list.top, list.right + dx, list.bottom + dy}, "list");
    expectRect(form->Label5->WindowHandle(),
               {link.left + dx, link.top + dy, link.right + dx, link.bottom + dy}, "link");
    EXPECT_TRUE(ShowsWholeLine(memo, 1));
    // A later drop shows its whole line too.
    SendDrop(form->Panel2->WindowHandle(), {dir.File("b.txt", "b")});
    EXPECT_TRUE(ShowsWholeLine(memo, 3));

    const RECT grown = WindowRect(window);
    CloseAndOpenAgain();
    const RECT reopened = WindowRect(form->WindowHandle());
    EXPECT_TRUE(::EqualRect(&grown, &reopened));
    EXPECT_EQ(ClientSize(form->WindowHandle()).cx, design.cx + dx);
    EXPECT_TRUE(::GetWindowLongW(form->WindowHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(WindowFrameTest, AKeptPlaceAndSizeComeBackOnAScreenThatExistsAndNeverBelowTheDesign) {
    RECT work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int dpi = ScreenDpi();
    const SIZE design = ClientSize(form->WindowHandle());
    const RECT frame = [&] {  // the frame's share of the window's size
        const RECT outer = WindowRect(form->WindowHandle());
        return RECT{0, 0, outer.right - outer.left - design.cx,
                    outer.bottom - outer.top - design.cy};
    }();
    const auto kept = [dpi](int left, int top, int width, int height, int atDpi = 0) {
        return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width) +
               "," + std::to_string(height) + "," + std::to_string(atDpi ? atDpi : dpi);
    };
    constexpr int kSystemsPlace = INT_MIN;  // wherever the system puts a new window
    const struct {
        std::string setting;
        POINT place;
        SIZE client;
    } cases[] = {
        {kept(100, 80, 400, 350), {100, 80}, {400, 350}},
        {kept(-20000, -20000, 400, 350), {kSystemsPlace, 0}, {400, 350}},
        {kept(30000, 200, 400, 350), {kSystemsPlace, 0}, {400, 350}},
        // Partly off the screen: moved in whole.
        {kept(work.right - 100, work.bottom - 50, 400, 350),
         {work.right - 400 - frame.right, work.bottom - 350 - frame.bottom},
         {400, 350}},
        {kept(100, 80, 100, 100), {100, 80}, design},
        // Kept at half the dots per inch: twice the pixels now.
        {kept(100, 80, 200, 180, dpi / 2), {100, 80}, {400, 360}},
        // Larger than the screen: as large as its work area.
        {kept(100, 80, 9000, 9000),
         {work.left, work.top},
         {work.right - work.left - frame.right, work.bottom - work.top - frame.bottom}},
        // Damaged: as at the first start.
        {"garbage", {kSystemsPlace, 0}, design},
        {"100,80,400,350", {kSystemsPlace, 0}, design},
        {kept(100, 80, 400, 350) + ",1", {kSystemsPlace, 0}, design},
        {kept(100, 80, 400, 350, -96), {kSystemsPlace, 0}, design},
        {kept(100, 80, -400, 350), {kSystemsPlace, 0}, design},
    };
    for (const auto& c : cases) {
        WriteSettingString(kPlacement, c.setting);
        OpenAnew();
        HWND window = form->WindowHandle();
        const RECT r = WindowRect(window);
        EXPECT_NE(::MonitorFromRect(&r, MONITOR_DEFAULTTONULL), nullptr) << c.setting;
        EXPECT_TRUE(r.left >= work.left && r.top >= work.top && r.right <= work.right &&
                    r.bottom <= work.bottom)
            << c.setting;
        if (c.place.x != kSystemsPlace) {
            EXPECT_EQ(r.left, c.place.x) << c.setting;
            EXPECT_EQ(r.top, c.place.y) << c.setting;
        }
        EXPECT_EQ(ClientSize(window).cx, c.client.cx) << c.setting;
        EXPECT_EQ(ClientSize(window).cy, c.client.cy) << c.setting;
    }
}

TEST_F(WindowFrameTest, AfterADropThatEscOrAnErrorEndedTheListShowsItsLastLinesFromTheirStart) {
    const std::string a = dir.File("a.txt", "abc");
    HWND window = form->WindowHandle(), memo = form->memMD5Digest->WindowHandle();
    ListSha256Of(a);

    // Esc while a large file is digested: its name line is taken back.
    const std::string big = SparseFile(dir, "big.bin", 8LL << 30);
    std::atomic<bool> pressed{false};
    std::thread user([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < giveUp) {
            wchar_t caption[64] = {};
            DWORD_PTR got = 0;
            ::SendMessageTimeoutW(window, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(caption),
                                  SMTO_ABORTIFHUNG, 2000, &got);
            if (std::wstring(caption).find(L'%') != std::wstring::npos)
                break;
            ::Sleep(20);
        }
        SendKeys(VK_ESCAPE);
        pressed = true;
    });
    SendDrop(form->Panel2->WindowHandle(), {a, big});
    user.join();
    ASSERT_TRUE(pressed);
    ASSERT_EQ(form->memMD5Digest->Lines().Count(), 4);
    ExpectLastLinesFromTheirStart(memo, "Esc");

    // A name that cannot be opened, after one that was listed.
    RecordedBoxes boxes;
    SendDrop(form->Panel2->WindowHandle(), {a, dir.Path("missing.txt")});
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    ExpectLastLinesFromTheirStart(memo, "an error");
}
