/*
 * Drives the about dialog through its real windows: the texts it reads from version data, the
 * links handed to the shell, its keys, its tooltips and its layout. Texts are read back from
 * window handles, so every test shows the dialog first. The links test swaps TfrmAbout::ShellOpen
 * for RecordOpen, which appends to the file-level opened list and reads boxesSoFar for how many
 * message boxes came before. Both globals and the hook are reset around that test.
 */
#include "app/About.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "app/Varrow.h"
#include "framework/application.h"
#include "files/text_encoding.h"
#include "tests/support/gui.h"
#include "tests/support/temp_dir.h"

namespace {

// contact and notice record whether GroupBox1 and GroupBox2 are visible; every case expects
// exactly one of the two.
struct Shown {
    std::string product, version, copyright;
    bool contact, notice;
};

Shown Read(TfrmAbout* about) {
    return {WindowText(about->ProductName->WindowHandle()),
            WindowText(about->Version->WindowHandle()),
            WindowText(about->Copyright->WindowHandle()),
            ::IsWindowVisible(about->GroupBox1->WindowHandle()) != FALSE,
            ::IsWindowVisible(about->GroupBox2->WindowHandle()) != FALSE};
}

// What reaches the shell, and how many boxes had been shown by then.
struct Opened {
    std::string address;
    std::size_t boxesBefore;
    int show;
};
std::vector<Opened> opened;
// Non-null only while the links test runs; otherwise RecordOpen records zero boxes.
const RecordedBoxes* boxesSoFar = nullptr;

// Matches ShellExecuteA's signature so it can be assigned to ShellOpen. It checks that only the
// file and show arguments are used, and returns 42, above the 32 that ShellExecute results must
// exceed to mean success.
HINSTANCE WINAPI RecordOpen(HWND, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR dir, INT show) {
    EXPECT_EQ(verb, nullptr);
    EXPECT_EQ(params, nullptr);
    EXPECT_EQ(dir, nullptr);
    opened.push_back({file, boxesSoFar != nullptr ? boxesSoFar->Boxes().size() : 0, show});
    return reinterpret_cast<HINSTANCE>(42);
}

}  // namespace

// The check runs inside WhileModal. The callback returns false until a visible window with the
// dialog's caption turns out to be a TfrmAbout; it then reads that window and clicks OK.
TEST(AboutDialog, OpenedFromTheMainWindowShowsTheProgramsOwnInformation) {
    auto* main = Application->CreateForm<TfrmVarrow>();
    main->Show();
    Shown shown{};
    bool seen = false;
    WhileModal read([&] {
        HWND dialog = ::FindWindowW(nullptr, L"バージョン情報");
        if (dialog == nullptr || !::IsWindowVisible(dialog))
            return false;
        // The caption alone could match another window; the cast keeps only the about form.
        auto* about = dynamic_cast<TfrmAbout*>(TWinControl::FromHandle(dialog));
        if (about == nullptr)
            return false;
        shown = Read(about);
        seen = true;
        about->cmdOK->Click();
        return true;
    });
    // Clicking Label5 on the main window is what opens the dialog; seen confirms that the callback
    // actually found it.
    main->Label5->OnClick(main->Label5);
    ASSERT_TRUE(seen);
    EXPECT_EQ(shown.product, "Varrow ～File Stamp & Digest～");
    EXPECT_EQ(shown.version, "Version 1.02  (Build 9)");
    EXPECT_EQ(shown.copyright, "Copyright (C) 2026 Varrow Project");
    EXPECT_TRUE(shown.contact);
    EXPECT_FALSE(shown.notice);
    delete main;
}

// Each fixture DLL beside the tests carries different version data. The rows expect, for example,
// that missingkeys.dll blanks the fields and leaves "Version . (Build )", and that only
// nonsupport.dll swaps the contact group for the notice group.
TEST(AboutDialog, OtherVersionInformation) {
    const struct {
        const char* file;
        Shown expected;
    } cases[] = {
        {"nonsupport.dll",
         {"試験品", "Version 1.02 (Build 9)", "Copyright (C) Fixture", false, true}},
        {"othercase.dll",
         {"試験品", "Version 1.02 (Build 9)", "Copyright (C) Fixture", true, false}},
        {"description.dll",
         {"試験品", "Version 1.02 試験版 (Build 9)", "Copyright (C) Fixture", true, false}},
        {"twodigit.dll",
         {"試験品", "Version 2.103 (Build 45)", "Copyright (C) Fixture", true, false}},
        {"missingkeys.dll", {"", "Version . (Build )", "", true, false}},
        {"noversion.dll", {"実行時に取得", "実行時に取得", "実行時に取得", true, false}},
    };
    for (const auto& c : cases) {
        auto* about = new TfrmAbout(nullptr);
        // Set before Show, since Read sees only what the shown dialog holds.
        about->VersionFile = BesideTheTests(c.file);
        about->Show();
        const Shown shown = Read(about);
        EXPECT_EQ(shown.product, c.expected.product) << c.file;
        EXPECT_EQ(shown.version, c.expected.version) << c.file;
        EXPECT_EQ(shown.copyright, c.expected.copyright) << c.file;
        EXPECT_EQ(shown.contact, c.expected.contact) << c.file;
        EXPECT_EQ(shown.notice, c.expected.notice) << c.file;
        delete about;
    }
}

// Copies a fixture into a folder named with Hangul and ü, characters one ANSI code page cannot all
// spell, so the file must be reached through its wide path. CopyFileW's TRUE refuses to overwrite,
// and the fresh TempDir has nothing to overwrite.
TEST(AboutDialog, ReadsAFileInAFolderTheCodePageCannotSpell) {
    TempDir dir;
    const std::string folder = dir.Folder("판본 ü");
    const std::string copy = folder + "\\twodigit.dll";
    ASSERT_TRUE(::CopyFileW(Utf8ToWide(BesideTheTests("twodigit.dll")).c_str(),
                            Utf8ToWide(copy).c_str(), TRUE));
    auto* about = new TfrmAbout(nullptr);
    about->VersionFile = copy;
    about->Show();
    EXPECT_EQ(Read(about).version, "Version 2.103 (Build 45)");
    delete about;
}

// Clicks are sent the way a static control notifies its parent, as WM_COMMAND with STN_CLICKED, in
// the order Label1, Label7, Label2, Label4. Label7 sits in the hidden notice group yet still opens
// its address.
TEST(AboutDialog, LinksOpenTheirAddressesAndTheMailLinkWarnsFirst) {
    RecordedBoxes boxes;
    boxesSoFar = &boxes;
    opened.clear();
    TfrmAbout::ShellOpen = RecordOpen;
    auto* about = new TfrmAbout(nullptr);
    about->Show();
    for (TLabel* link : {about->Label1, about->Label7, about->Label2, about->Label4}) {
        HWND window = link->WindowHandle();
        ::SendMessageW(::GetParent(window), WM_COMMAND,
                       MAKEWPARAM(::GetDlgCtrlID(window), STN_CLICKED),
                       reinterpret_cast<LPARAM>(window));
    }
    // Restored before any ASSERT, which would return early and leave the hook and a dangling
    // boxesSoFar behind for later tests.
    TfrmAbout::ShellOpen = ::ShellExecuteA;
    boxesSoFar = nullptr;
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0].address, "https://www.varrow.example/");
    EXPECT_EQ(opened[1].address, "https://www.varrow.example/");
    EXPECT_EQ(opened[2].address, "https://www.varrow.example/users/");
    EXPECT_EQ(opened[3].address, "mailto:support@varrow.example");
    EXPECT_EQ(opened[3].show, SW_SHOWNORMAL);
    // The user-site link opens with no box before it; the mail link, clicked last, opens after
    // exactly one box.
    EXPECT_EQ(opened[2].boxesBefore, 0u);
    EXPECT_EQ(opened[3].boxesBefore, 1u);  // the warning came first
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "ヘルプ参照のお願い");
    EXPECT_EQ(boxes.Boxes()[0].text,
              "お問い合わせになる前に，必ずサポートについてのヘルプをご覧下さい\r\n"
              "ヘルプを無視したサポートにはお答えできません");
    EXPECT_EQ(boxes.Boxes()[0].flags, UINT{0x30});
    EXPECT_TRUE(::IsWindowVisible(about->WindowHandle()));  // links leave it open
    delete about;
}

// Esc must not close the dialog but Enter must. Step 0 posts Esc to the OK button; step 1 checks
// that ModalResult is still mrNone and posts Enter; ShowModal must then return mrOk.
TEST(AboutDialog, EscapeLeavesItOpenAndEnterClosesIt) {
    auto* about = new TfrmAbout(nullptr);
    int step = 0;
    bool openAfterEscape = false;
    WhileModal keys([&] {
        if (!about->HandleAllocated() || !::IsWindowVisible(about->WindowHandle()))
            return false;
        HWND ok = about->cmdOK->WindowHandle();
        if (step == 0) {
            ::PostMessageW(ok, WM_KEYDOWN, VK_ESCAPE, 0);
        } else if (step == 1) {
            openAfterEscape = about->ModalResult() == mrNone;
            ::PostMessageW(ok, WM_KEYDOWN, VK_RETURN, 0);
        }
        // Returns false after the Esc and true after the Enter.
        return ++step > 1;
    });
    EXPECT_EQ(about->ShowModal(), mrOk);
    EXPECT_TRUE(openAfterEscape);
    delete about;
}

TEST(AboutDialog, HintsAreShownAsTooltipsAndTheHelpButtonIsThere) {
    auto* about = new TfrmAbout(nullptr);
    about->Show();
    HWND dialog = about->WindowHandle();
    // The dialog has the caption-bar help button and no minimize or maximize box, and its client
    // area is 329 by 257.
    EXPECT_TRUE(::GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    EXPECT_FALSE(::GetWindowLongW(dialog, GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    RECT client;
    ::GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 329);
    EXPECT_EQ(client.bottom, 257);
    HWND tooltip = nullptr;
    // Tooltip windows are top-level, so every one in the session is scanned, and the one owned by
    // the dialog is kept; its tool count must be 10.
    for (HWND w = ::FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); w != nullptr;
         w = ::FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr)) {
        if (::GetWindow(w, GW_OWNER) == dialog)
            tooltip = w;
    }
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(::SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 10);
    delete about;
}

// Checks each control's class, parent, text, visibility and position against the designed values.
// Rows marked SizedToText have zero width and height in the table, and only their position is
// checked.
TEST(AboutDialog, LooksAsDesigned) {
    auto* about = new TfrmAbout(nullptr);
    about->Show();
    HWND dialog = about->WindowHandle();
    EXPECT_EQ(WindowText(dialog), "バージョン情報");
    const LONG style = ::GetWindowLongW(dialog, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_THICKFRAME);

    // Controls inside the two group boxes are children of those boxes, so their positions are
    // relative to the box. Both boxes share one rectangle, and only the contact box is visible.
    HWND contact = about->GroupBox1->WindowHandle(), notice = about->GroupBox2->WindowHandle();
    enum Size { Fixed, SizedToText };
    const struct {
        TWinControl* control;
        const wchar_t* windowClass;
        HWND parent;
        RECT designed;  // left, top, width, height (no size for those sized to text)
        Size size;
        const char* text;
        bool visible;
    } controls[] = {
        // clang-format off
        {about->ProductName, L"Static", dialog, {70, 24, 0, 0}, SizedToText, "Varrow ～File Stamp & Digest～", true},
        {about->Version, L"Static", dialog, {72, 44, 0, 0}, SizedToText, "Version 1.02  (Build 9)", true},
        {about->Copyright, L"Static", dialog, {72, 72, 0, 0}, SizedToText, "Copyright (C) 2026 Varrow Project", true},
        {about->cmdOK, L"Button", dialog, {112, 224, 97, 26}, Fixed, "OK", true},
        {about->GroupBox1, L"Button", dialog, {8, 120, 313, 92}, Fixed, "連絡先", true},
        {about->Image1, L"Static", contact, {16, 33, 32, 32}, Fixed, "", true},
        {about->Label5, L"Static", contact, {64, 22, 0, 0}, SizedToText, "E-mail:", true},
        {about->Label4, L"Static", contact, {104, 22, 0, 0}, SizedToText, "support@varrow.example", true},
        {about->Label6, L"Static", contact, {64, 44, 0, 0}, SizedToText, "URL:", true},
        {about->Label1, L"Static", contact, {104, 43, 0, 0}, SizedToText, "https://www.varrow.example/", true},
        {about->Label2, L"Static", contact, {104, 64, 0, 0}, SizedToText, "USERS' SITE (サポートのお知らせ)", true},
        {about->GroupBox2, L"Button", dialog, {8, 120, 313, 92}, Fixed, "お知らせ", false},
        {about->Image2, L"Static", notice, {16, 33, 32, 32}, Fixed, "", false},
        {about->Label9, L"Static", notice, {64, 24, 233, 33}, Fixed,
         "このソフトウエアはノンサポートソフトウエアです。\r\n一切のお問い合わせをお断りしております。", false},
        {about->Label10, L"Static", notice, {64, 60, 0, 0}, SizedToText, "公開元URL:", false},
        {about->Label7, L"Static", notice, {136, 59, 0, 0}, SizedToText, "https://www.varrow.example/", false},
        // clang-format on
    };
    for (const auto& c : controls) {
        HWND window = c.control->WindowHandle();
        const std::string name = c.text;
        wchar_t className[32] = {};
        ::GetClassNameW(window, className, 32);
        // Compared case-insensitively because window class names are case-insensitive.
        EXPECT_EQ(_wcsicmp(className, c.windowClass), 0) << name;
        EXPECT_EQ(::GetParent(window), c.parent) << name;
        EXPECT_EQ(WindowText(window), c.text);
        EXPECT_EQ(::IsWindowVisible(window) != FALSE, c.visible) << name;
        RECT r;
        ::GetWindowRect(window, &r);
        ::MapWindowPoints(nullptr, c.parent, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, c.designed.left) << name;
        EXPECT_EQ(r.top, c.designed.top) << name;
        if (c.size == Fixed) {
            EXPECT_EQ(r.right - r.left, c.designed.right) << name;
            EXPECT_EQ(r.bottom - r.top, c.designed.bottom) << name;
        }
    }

    // "All Rights Reserved." keeps its right edge where it is designed to end.
    HWND rights = about->Label3->WindowHandle();
    // Label3 is right-aligned, so only its right edge, 305, and its top are checked, whatever
    // width its text gives it.
    EXPECT_EQ(WindowText(rights), "All Rights Reserved.");
    EXPECT_TRUE(::GetWindowLongW(rights, GWL_STYLE) & SS_RIGHT);
    RECT r;
    ::GetWindowRect(rights, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.right, 305);
    EXPECT_EQ(r.top, 88);

    // The low four bits of a button's style hold its type; OK must be the default push button and
    // must hold the focus.
    EXPECT_EQ(::GetWindowLongW(about->cmdOK->WindowHandle(), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
    EXPECT_EQ(::GetFocus(), about->cmdOK->WindowHandle());
    delete about;
}
