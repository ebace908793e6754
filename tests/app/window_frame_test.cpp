// The main window's frame as the user handles it: dragged larger and smaller by its corner, put
// back where and as large as it was, on a screen that exists; and the list after drops that Esc
// or an error ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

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

// The screen's pixels in a rectangle of it, row by row, as the display shows them.
std::vector<COLORREF> ScreenPixels(const RECT& r) {
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = ::GetDC(nullptr);
    HDC copy = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = ::SelectObject(copy, bitmap);
    ::BitBlt(copy, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(::GetPixel(copy, x, y));
    }
    ::SelectObject(copy, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(copy);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

// The pixels that are not the dialog background's colour: a control's ink.
std::size_t InkIn(const std::vector<COLORREF>& pixels) {
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    return static_cast<std::size_t>(
        std::count_if(pixels.begin(), pixels.end(), [face](COLORREF c) { return c != face; }));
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
        form->DigestList->SetChoice(TDigestAlgorithm::Sha256);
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
    // As it is kept now: with the design's client size of that moment, and whether maximised.
    const auto keptWithDesign = [&](int width, int height, SIZE keptDesign, int maximized = 0) {
        return kept(100, 80, width, height, 144) + "," + std::to_string(keptDesign.cx) + "," +
               std::to_string(keptDesign.cy) + "," + std::to_string(maximized);
    };
    // The design's size at 144 dpi, where the layout scales by its font (about 1.58, not 1.5).
    const SIZE design144{design.cx * 1584 / 1000, design.cy * 1584 / 1000};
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
        // Kept with the design's size: in proportion to the design then and now, whatever the
        // dots per inch; the design's size there is the design's size here.
        {keptWithDesign(design144.cx, design144.cy, design144), {100, 80}, design},
        {keptWithDesign(2 * design144.cx, 2 * design144.cy, design144),
         {100, 80},
         {2 * design.cx, 2 * design.cy}},
        {keptWithDesign(design.cx + 37, design.cy + 11, design),
         {100, 80},
         {design.cx + 37, design.cy + 11}},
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
        {keptWithDesign(400, 350, design, 2), {kSystemsPlace, 0}, design},
        {keptWithDesign(400, 350, {0, 298}), {kSystemsPlace, 0}, design},
        {keptWithDesign(400, 350, design) + ",0", {kSystemsPlace, 0}, design},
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
    // a listed again with the note that it repeats the first, and the line that tells the stop
    ASSERT_EQ(form->memMD5Digest->Lines().Count(), 6);
    ExpectLastLinesFromTheirStart(memo, "Esc");

    // A name that cannot be opened, after one that was listed.
    RecordedBoxes boxes;
    SendDrop(form->Panel2->WindowHandle(), {a, dir.Path("missing.txt")});
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    ExpectLastLinesFromTheirStart(memo, "an error");
}

TEST_F(WindowFrameTest, ClosedMaximisedItComesBackMaximisedWithItsNormalPlaceAndSizeKept) {
    HWND window = form->WindowHandle();
    const POINT corner = SizingCorner(window);
    DragWithTheMouse(corner, {corner.x + 60, corner.y + 40});
    const RECT normal = WindowRect(window);
    // As a window manager maximises it (the window offers no maximise box of its own).
    ::ShowWindow(window, SW_MAXIMIZE);
    RunLoopUntilIdle();
    ASSERT_TRUE(::IsZoomed(window));
    const SIZE maximised = ClientSize(window);

    CloseAndOpenAgain();
    window = form->WindowHandle();
    EXPECT_TRUE(::IsZoomed(window));
    EXPECT_EQ(ClientSize(window).cx, maximised.cx);
    EXPECT_EQ(ClientSize(window).cy, maximised.cy);
    ::ShowWindow(window, SW_RESTORE);
    RunLoopUntilIdle();
    const RECT restored = WindowRect(window);
    EXPECT_TRUE(::EqualRect(&restored, &normal));

    // Restored and closed, it opens as a normal window again.
    CloseAndOpenAgain();
    EXPECT_FALSE(::IsZoomed(form->WindowHandle()));
    const RECT reopened = WindowRect(form->WindowHandle());
    EXPECT_TRUE(::EqualRect(&reopened, &normal));
}

TEST_F(WindowFrameTest, GrownByItsCornerTheWindowPaintsTheVersionLinkAtItsNewPlace) {
    HWND window = form->WindowHandle();
    HWND link = form->Label5->WindowHandle();
    RECT before;
    ::GetWindowRect(link, &before);
    const std::vector<COLORREF> shown = ScreenPixels(before);
    ASSERT_GT(InkIn(shown), 0u) << "the link shows no text to begin with";

    for (const SIZE grow : {SIZE{200, 150}, SIZE{37, 0}, SIZE{0, 23}}) {
        const POINT corner = SizingCorner(window);
        DragWithTheMouse(corner, {corner.x + grow.cx, corner.y + grow.cy});
        RunLoopUntilIdle();
        RECT after;
        ::GetWindowRect(link, &after);
        ASSERT_EQ(after.right - after.left, before.right - before.left);
        // The same pixels at the new place, as the user sees the screen.
        EXPECT_EQ(ScreenPixels(after), shown) << grow.cx << "x" << grow.cy;
    }
    // Maximised by a window manager and restored, the same.
    for (const int show : {SW_MAXIMIZE, SW_RESTORE}) {
        ::ShowWindow(window, show);
        RunLoopUntilIdle();
        RECT now;
        ::GetWindowRect(link, &now);
        EXPECT_EQ(ScreenPixels(now), shown) << show;
    }
}
