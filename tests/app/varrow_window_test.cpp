/*
 * Drives the main window through its real Win32 handles and checks what the user sees and gets. It
 * covers the layout, fonts and tab order, the two preset buttons, and drops on the two panels. A
 * drop on the upper panel stamps file times, and a drop on the lower one lists digests. It also
 * covers the error boxes and the version dialog. Each test works on the fixture's `form`, sending
 * messages straight to controls so the handlers run before the next check. Tests that declare a
 * RecordedBoxes read the text, caption and flags of any boxes from it. Tests that need a real
 * modal box instead close it from a WhileModal callback. Tests that depend on "now" point
 * `form->Clock` at a FixedClock first.
 */
#include "app/Varrow.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "app/About.h"
#include "framework/application.h"
#include "files/system_error.h"
#include "files/text_encoding.h"
#include "framework/topmost.h"
#include "tests/support/gui.h"
#include "tests/support/main_window_test.h"
#include "tests/support/moments.h"
#include "tests/support/temp_dir.h"

namespace {

// Sets the control's value and has it tell its parent, as it does after the user's edit.
void EditInControl(TDateTimePickerControl* picker, SYSTEMTIME value) {
    // The set must succeed, or the notification below would carry the control's old value.
    HWND control = picker->WindowHandle();
    ASSERT_TRUE(
        ::SendMessageW(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value)));
    // Builds the DTN_DATETIMECHANGE the control sends after a user edit, with `st` read back from
    // the control so the parent gets the value as the control holds it rather than as passed in.
    NMDATETIMECHANGE change{};
    // The header's idFrom is the control's ID, which the WM_NOTIFY wParam below repeats.
    change.nmhdr = {control, static_cast<UINT_PTR>(::GetDlgCtrlID(control)), DTN_DATETIMECHANGE};
    change.dwFlags = GDT_VALID;
    ::SendMessageW(control, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&change.st));
    ::SendMessageW(::GetParent(control), WM_NOTIFY, change.nmhdr.idFrom,
                   reinterpret_cast<LPARAM>(&change));
}

// Reads the native control's displayed value, as opposed to the picker's Model(), so tests can
// check that the display follows the model.
SYSTEMTIME Shown(TDateTimePickerControl* picker) {
    SYSTEMTIME st{};
    ::SendMessageW(picker->WindowHandle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    return st;
}

// Returns the LOGFONTW of the font the window reports through WM_GETFONT.
LOGFONTW FontOf(HWND window) {
    LOGFONTW lf{};
    auto font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    ::GetObjectW(font, sizeof lf, &lf);
    return lf;
}

// Adds SetStamp to the shared main window fixture, which provides `form`.
class VarrowWindowTest : public MainWindowTest {
  protected:
    // Writes both pickers' models directly, bypassing the native controls. The stamp test shows
    // that only the first moment's date and the second one's time of day are used.
    void SetStamp(Moment date, Moment timeOfDay) {
        form->DateTimePicker1->Model().Replace(date);
        form->DateTimePicker2->Model().Replace(timeOfDay);
    }
};

}  // namespace

// Checks the window's style, topmost state, caption and client size, and the design's exact
// rectangles for the panels, pickers, buttons and list.
TEST_F(VarrowWindowTest, AlwaysOnTopWindowOpensLaidOutAsDesigned) {
    HWND window = form->WindowHandle();
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_THICKFRAME);  // sizeable, from this size up
    EXPECT_TRUE(IsTopMost(window));
    EXPECT_EQ(WindowText(window), "Varrow");
    RECT client;
    ::GetClientRect(window, &client);
    // 286 by 298 is the design's client size, which the window opens at.
    EXPECT_EQ(client.right, 286);
    EXPECT_EQ(client.bottom, 298);

    // The table pairs each control with its rectangle relative to its own parent, so the list's
    // numbers are inside the lower panel.
    const struct {
        TWinControl* control;
        RECT expected;  // left, top, right, bottom in the parent
    } layout[] = {
        {form->Panel1, {4, 4, 281, 101}},           {form->Panel2, {4, 104, 281, 273}},
        {form->DateTimePicker1, {24, 32, 137, 52}}, {form->DateTimePicker2, {144, 32, 257, 52}},
        {form->Button1, {24, 60, 99, 85}},          {form->Button2, {104, 60, 179, 85}},
        {form->memMD5Digest, {24, 32, 261, 157}},
    };
    for (const auto& item : layout) {
        const RECT r = RectInParent(item.control->WindowHandle());
        // Only the first check names the control, which is enough to tell which entry failed.
        EXPECT_EQ(r.left, item.expected.left) << item.control->Caption();
        EXPECT_EQ(r.top, item.expected.top);
        EXPECT_EQ(r.right, item.expected.right);
        EXPECT_EQ(r.bottom, item.expected.bottom);
    }
    // Labels are sized to their text; where they start is the design's.
    for (auto [label, left, top] : {std::tuple{form->Label1, 8L, 8L}, {form->Label2, 8L, 12L}}) {
        const RECT r = RectInParent(label->WindowHandle());
        EXPECT_EQ(r.left, left);
        EXPECT_EQ(r.top, top);
    }
    // Label5 is the version link, with only its top fixed, at 280, which is below the lower
    // panel's bottom of 273.
    EXPECT_EQ(RectInParent(form->Label5->WindowHandle()).top, 280);
    EXPECT_EQ(WindowText(form->Button2->WindowHandle()), "直近の0時");

    // Label1 stands for the ordinary text, and Label5 as the link has its own underlined font.
    const LOGFONTW text = FontOf(form->Label1->WindowHandle());
    EXPECT_STREQ(text.lfFaceName, L"MS UI Gothic");
    EXPECT_EQ(text.lfHeight, -12);
    EXPECT_EQ(text.lfCharSet, SHIFTJIS_CHARSET);
    const LOGFONTW link = FontOf(form->Label5->WindowHandle());
    EXPECT_STREQ(link.lfFaceName, L"ＭＳ Ｐゴシック");
    EXPECT_TRUE(link.lfUnderline);
}

// Collects the tab stops in order by walking GetNextDlgTabItem from the first one.
TEST_F(VarrowWindowTest, TabOrderFollowsTheDesign) {
    HWND window = form->WindowHandle();
    std::vector<HWND> order;
    HWND first = ::GetNextDlgTabItem(window, nullptr, FALSE);
    for (HWND item = first; item != nullptr;) {
        order.push_back(item);
        item = ::GetNextDlgTabItem(window, item, FALSE);
        // The walk wraps around to the first item, so stopping there keeps the loop from cycling
        // forever. A null result also ends it.
        if (item == first)
            break;
    }
    EXPECT_EQ(order, (std::vector<HWND>{
                         form->DateTimePicker1->WindowHandle(),
                         form->DateTimePicker2->WindowHandle(), form->Button1->WindowHandle(),
                         form->Button2->WindowHandle(), form->memMD5Digest->WindowHandle()}));
}

// The pickers open at the local time: the year and day must match, and the time of day must be
// within 5 seconds.
TEST_F(VarrowWindowTest, StartsAtTheCurrentTimeAndThePresetButtonsSetBothPickers) {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const SYSTEMTIME date = Shown(form->DateTimePicker1), time = Shown(form->DateTimePicker2);
    EXPECT_EQ(date.wYear, now.wYear);
    EXPECT_EQ(date.wDay, now.wDay);
    EXPECT_LE(std::abs((now.wHour * 3600 + now.wMinute * 60 + now.wSecond) -
                       (time.wHour * 3600 + time.wMinute * 60 + time.wSecond)),
              5);

    // At noon on 4 March, Button2 moves both models to midnight starting 5 March. The time
    // picker's model also equals that full moment, not just a time of day.
    FixedClock clock(At(2026, 3, 4, 12, 0, 0, 0));
    form->Clock = &clock;
    ::SendMessageW(form->Button2->WindowHandle(), BM_CLICK, 0, 0);
    EXPECT_EQ(Millis(form->DateTimePicker1->Model().Date()), Millis(At(2026, 3, 5)));
    EXPECT_EQ(Millis(form->DateTimePicker2->Model().Time()), Millis(At(2026, 3, 5)));
    const SYSTEMTIME midnight = Shown(form->DateTimePicker2);
    // The SYSTEMTIME fields are unsigned, so a zero sum means the hour, minute and second are all
    // zero.
    EXPECT_EQ(midnight.wHour + midnight.wMinute + midnight.wSecond, 0);
    EXPECT_EQ(Shown(form->DateTimePicker1).wDay, 5);

    // Button1 copies the clock's own moment into both pickers, so the year and minute follow it.
    FixedClock later(At(2027, 8, 9, 10, 11, 12, 0));
    form->Clock = &later;
    ::SendMessageW(form->Button1->WindowHandle(), BM_CLICK, 0, 0);
    EXPECT_EQ(Shown(form->DateTimePicker1).wYear, 2027);
    EXPECT_EQ(Shown(form->DateTimePicker2).wMinute, 11);
}

// A drop on the upper panel sets all three times of every dropped file to the pickers' combined
// moment, with no box shown.
TEST_F(VarrowWindowTest, ADropOnTheUpperPanelStampsTheFiles) {
    RecordedBoxes boxes;
    TempDir dir;
    const std::string a = dir.File("a.txt"), b = dir.File("b.txt");
    SetStamp(At(2024, 2, 29, 23), At(2000, 1, 1, 10, 15, 37, 250));
    SendDrop(form->Panel1->WindowHandle(), {a, b});
    // 10:15:37 local is expected as 09:15:36 UTC. The expected second is even, one below the time
    // picker's odd second, as in the later stamp test.
    const ULONGLONG expected = UtcFileTime(2024, 2, 29, 9, 15, 36);  // Berlin, winter
    EXPECT_EQ(TimesOf(a), (FileTimes{expected, expected, expected}));
    EXPECT_EQ(TimesOf(b), (FileTimes{expected, expected, expected}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Each listed file adds a name line and a digest line. A file repeating an earlier one adds note
// lines after them, and those lines add no entry to DigestList.
TEST_F(VarrowWindowTest, DropsOnTheLowerPanelAppendDigestLines) {
    RecordedBoxes boxes;
    TempDir dir;
    const std::string a = dir.File("a.txt", "abc"), e = dir.File("e.txt", "");
    SendDrop(form->Panel2->WindowHandle(), {a});
    SendDrop(form->Panel2->WindowHandle(), {e, a});
    // The second drop's two files differ; its second equals the first drop's file.
    EXPECT_EQ(MemoText(), a + "\r\n900150983cd24fb0d6963f7d28e17f72\r\n" + e +
                              "\r\nd41d8cd98f00b204e9800998ecf8427e\r\n" + a +
                              "\r\n900150983cd24fb0d6963f7d28e17f72\r\n1 行目と同じ内容\r\n"
                              "2 つのファイルの内容は異なります");
    // Notes are no entries.
    EXPECT_EQ(form->DigestList->Entries().size(), 3u);
    // Empty-content files digest normally, and no drop here raises a box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Each name is over 50 characters, wider than the list. Six drops give more lines than the list
// shows, and after each one the helper checks the last lines are visible from their first column.
TEST_F(VarrowWindowTest, AfterEachDropTheListShowsItsLastLinesFromTheirFirstColumn) {
    RecordedBoxes boxes;
    TempDir dir;
    HWND memo = form->memMD5Digest->WindowHandle();
    // Names wider than the box, and soon more lines than it shows.
    for (int i = 0; i < 6; ++i) {
        SendDrop(form->Panel2->WindowHandle(),
                 {dir.File(std::string(50, 'w') + std::to_string(i) + ".txt", "abc")});
        ExpectLastLinesFromTheirStart(memo, "drop " + std::to_string(i));
    }
    // A first visible line above zero proves the list really scrolled down.
    EXPECT_GT(::SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The missing name comes first in the drop. Only the start and end of the box text are fixed,
// because the system's error text sits between them.
TEST_F(VarrowWindowTest, AnOpenFailureIsShownWithAFullStopAndTheWindowGoesOn) {
    RecordedBoxes boxes;
    TempDir dir;
    const std::string missing = dir.Path("missing.txt"), a = dir.File("a.txt", "abc");
    SendDrop(form->Panel1->WindowHandle(), {missing, a});
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const ShownBox& box = boxes.Boxes()[0];
    EXPECT_EQ(box.text.rfind("ファイル \"" + missing + "\". ", 0), 0u) << box.text;
    EXPECT_TRUE(box.text.ends_with(" は開けません.")) << box.text;
    EXPECT_EQ(box.caption, "Varrow");
    EXPECT_EQ(box.flags, UINT{MB_OK | MB_ICONSTOP | MB_TOPMOST | MB_SETFOREGROUND});

    SendDrop(form->Panel2->WindowHandle(), {a});
    // The list holds only the later drop, so the upper-panel drop wrote nothing to it and the
    // lower panel still works.
    EXPECT_EQ(MemoText(), a + "\r\n900150983cd24fb0d6963f7d28e17f72");
}

// The callback runs while a modal loop is up. It returns false until the thread's box exists, then
// records the window's state and clicks OK with the mouse.
TEST_F(VarrowWindowTest, AfterAnErrorBoxTheWindowIsBackAtOnceOnTopAndTakesAClick) {
    TempDir dir;
    std::string text, caption;
    bool mainEnabled = true, mainTopMost = true;
    WhileModal closeBox([&] {
        HWND box = FindThreadDialog();
        if (box == nullptr)
            return false;
        caption = WindowText(box);
        text = WindowText(::GetDlgItem(box, 0xFFFF));
        mainEnabled = ::IsWindowEnabled(form->WindowHandle());
        mainTopMost = IsTopMost(form->WindowHandle());
        SendMouseClick(::GetDlgItem(box, IDOK));  // as the user closes it
        return true;
    });
    // The user's window is in front, and the drop arrives through the message loop.
    ::SetForegroundWindow(form->WindowHandle());
    PumpMessages();
    HDROP drop = MakeDrop({dir.Folder("folder")});
    ::PostMessageW(form->Panel2->WindowHandle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    while (!DropReleased(drop))
        Application->HandleMessage();
    EXPECT_EQ(caption, "Varrow");
    EXPECT_TRUE(text.ends_with("は開けません.")) << text;
    EXPECT_FALSE(mainEnabled);
    EXPECT_FALSE(mainTopMost);

    // The wait runs for up to a second so a late re-enable is measured, but the check demands 200
    // ms.
    const DWORD closed = ::GetTickCount();
    while (!::IsWindowEnabled(form->WindowHandle()) && ::GetTickCount() - closed < 1000) {
        PumpMessages();
        ::Sleep(10);
    }
    EXPECT_LE(::GetTickCount() - closed, 200u) << "the window stayed disabled";
    EXPECT_TRUE(IsTopMost(form->WindowHandle()));

    // A real mouse click on Button2 still reaches its handler after the box.
    FixedClock clock(At(2026, 3, 4, 15, 0, 0, 0));
    form->Clock = &clock;
    ClickWithTheMouse(form->Button2->WindowHandle());
    EXPECT_EQ(Millis(form->DateTimePicker1->Model().Date()), Millis(At(2026, 3, 5)));
}

// Two rounds show that each click opens a new dialog. While it is up, the main window is disabled
// and not topmost, and both are restored once it closes.
TEST_F(VarrowWindowTest, TheVersionLinkOpensAFreshModalDialogEachTime) {
    for (int round = 0; round < 2; ++round) {
        HWND dialog = nullptr;
        bool mainEnabled = true, mainTopMost = true;
        WhileModal pressOk([&] {
            dialog = ::FindWindowW(nullptr, L"バージョン情報");
            if (dialog == nullptr || !::IsWindowVisible(dialog))
                return false;
            mainEnabled = ::IsWindowEnabled(form->WindowHandle());
            mainTopMost = IsTopMost(form->WindowHandle());
            ::PostMessageW(::FindWindowExW(dialog, nullptr, L"BUTTON", L"OK"), BM_CLICK, 0, 0);
            return true;
        });
        // Sends the STN_CLICKED command that a notify static sends its parent when clicked.
        HWND link = form->Label5->WindowHandle();
        ::SendMessageW(form->WindowHandle(), WM_COMMAND,
                       MAKEWPARAM(::GetDlgCtrlID(link), STN_CLICKED),
                       reinterpret_cast<LPARAM>(link));
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(mainEnabled);
        EXPECT_FALSE(mainTopMost);
        EXPECT_TRUE(::IsWindowEnabled(form->WindowHandle()));
        EXPECT_TRUE(IsTopMost(form->WindowHandle()));
        // The dialog window is gone only after one more pump.
        PumpMessages();  // the release
        EXPECT_FALSE(::IsWindow(dialog));
    }
}

namespace {
// Has the ShellOpen signature, so it can replace ShellExecuteA and no mail program starts.
HINSTANCE WINAPI OpenNothing(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) {
    return reinterpret_cast<HINSTANCE>(42);
}
}  // namespace

// The callback moves through three stages. It first finds the dialog and clicks its mail label,
// Label4. It then finds the warning box over the dialog, records the state and confirms it. Once
// the warning is gone, it records the state again and presses OK.
TEST_F(VarrowWindowTest, TheMailWarningKeepsTheWindowBackUntilTheDialogCloses) {
    TfrmAbout::ShellOpen = OpenNothing;
    struct Seen {
        bool enabled, topMost;
    };
    std::vector<Seen> seen;  // with the warning up, then with only the dialog up
    HWND dialog = nullptr;
    WhileModal steps([&] {
        HWND main = form->WindowHandle();
        if (dialog == nullptr) {
            dialog = ::FindWindowW(nullptr, L"バージョン情報");
            if (dialog == nullptr || !::IsWindowVisible(dialog))
                return dialog = nullptr, false;
            auto* about = dynamic_cast<TfrmAbout*>(TWinControl::FromHandle(dialog));
            HWND mail = about->Label4->WindowHandle();
            ::PostMessageW(::GetParent(mail), WM_COMMAND,
                           MAKEWPARAM(::GetDlgCtrlID(mail), STN_CLICKED),
                           reinterpret_cast<LPARAM>(mail));
            return false;
        }
        if (seen.empty()) {
            HWND warning = FindThreadDialog(dialog);
            if (warning == nullptr)
                return false;
            seen.push_back({::IsWindowEnabled(main) != FALSE, IsTopMost(main)});
            ::PostMessageW(warning, WM_COMMAND, IDOK, 0);
            return false;
        }
        if (FindThreadDialog(dialog) != nullptr)
            return false;  // the warning is still closing
        seen.push_back({::IsWindowEnabled(main) != FALSE, IsTopMost(main)});
        ::PostMessageW(::FindWindowExW(dialog, nullptr, L"BUTTON", L"OK"), BM_CLICK, 0, 0);
        return true;
    });
    // Calls the link's click handler directly, so the whole modal sequence runs inside this call.
    // ShellOpen is restored before the asserts, so a failure cannot leave it replaced.
    form->Label5->OnClick(form->Label5);
    TfrmAbout::ShellOpen = ::ShellExecuteA;
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_FALSE(s.enabled);
        EXPECT_FALSE(s.topMost);
    }
    EXPECT_TRUE(::IsWindowEnabled(form->WindowHandle()));
    EXPECT_TRUE(IsTopMost(form->WindowHandle()));
}

// The handle is held inside the block and closed before the times are read back. Even with read,
// write and delete sharing allowed, both panels report a sharing violation, and neither the times
// nor the list change.
TEST_F(VarrowWindowTest, AFileOpenElsewhereEvenWithFullSharingIsRefusedOnBothPanels) {
    RecordedBoxes boxes;
    TempDir dir;
    const std::string a = dir.File("a.txt", "abc");
    const FileTimes before = TimesOf(a);
    {
        HeldOpen reader(a, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        SendDrop(form->Panel1->WindowHandle(), {a});
        SendDrop(form->Panel2->WindowHandle(), {a});
    }
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    for (const ShownBox& box : boxes.Boxes()) {
        EXPECT_EQ(box.text, "ファイル \"" + a + "\". " + SystemErrorText(ERROR_SHARING_VIOLATION) +
                                " は開けません.");
    }
    EXPECT_EQ(TimesOf(a), before);
    EXPECT_EQ(MemoText(), "");
}

TEST_F(VarrowWindowTest, PickerEditsInTheControlsReachTheStamp) {
    RecordedBoxes boxes;
    TempDir dir;
    const std::string a = dir.File("a.txt");
    const ULONGLONG untouched = UtcFileTime(2001, 2, 3, 4, 5, 6);
    SetTimesOf(a, untouched);

    // The date picker's own time of day and the time picker's own date play no part.
    EditInControl(form->DateTimePicker1, {2031, 5, 0, 6, 13, 14, 15, 0});
    EditInControl(form->DateTimePicker2, {1999, 1, 0, 2, 7, 8, 9, 0});
    SendDrop(form->Panel1->WindowHandle(), {a});
    const ULONGLONG stamped = UtcFileTime(2031, 5, 6, 5, 8, 8);  // Berlin, summer
    EXPECT_EQ(TimesOf(a), (FileTimes{stamped, stamped, stamped}));
    EXPECT_TRUE(boxes.Boxes().empty());

    // A date the control takes but no file date can hold.
    SetTimesOf(a, untouched);
    // 1975 is before the earliest file date the box text allows, so the box is shown and the times
    // stay as they were.
    EditInControl(form->DateTimePicker1, {1975, 1, 0, 1, 0, 0, 0, 0});
    SendDrop(form->Panel1->WindowHandle(), {a});
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "ファイルの日付に設定できるのは 1980/01/01 から 2107/12/31 までの日時です.");
    EXPECT_EQ(TimesOf(a), (FileTimes{untouched, untouched, untouched}));

    // A moment the time picker's control refuses to show: the picker keeps its value.
    const Moment timeBefore = form->DateTimePicker2->Model().Time();
    // With the display detached, the model can hold the year 1500. The drop then shows the
    // calendar box, and neither the time picker's model nor the file changes.
    form->DateTimePicker1->Model().AttachDisplay(nullptr);
    form->DateTimePicker1->Model().Replace(At(1500, 6, 1));
    SendDrop(form->Panel1->WindowHandle(), {a});
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, "カレンダーに日付時刻を設定できません。.");
    EXPECT_EQ(Millis(form->DateTimePicker2->Model().Time()), Millis(timeBefore));
    EXPECT_EQ(TimesOf(a), (FileTimes{untouched, untouched, untouched}));
    // Reattaches the native control so the picker shows its model again.
    form->DateTimePicker1->Model().AttachDisplay(form->DateTimePicker1);
}
