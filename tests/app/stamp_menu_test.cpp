// The stamping area's menu through the real window: opened by the mouse and the keyboard, its
// checks, Ctrl+Z, the Open dialog, and what a stamp drop then does.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <thread>

#include "framework/settings.h"
#include "files/system_error.h"
#include "files/text_encoding.h"
#include "stamp/moment.h"
#include "tests/support/fixture_resource.h"
#include "tests/support/gui.h"
#include "tests/support/main_window_test.h"
#include "tests/support/moments.h"
#include "tests/support/stamp_test.h"

namespace {

void ClearStampSettings() {
    for (const wchar_t* name :
         {L"StampTimes", L"StampFolderContents", L"GoOnPastFailures", L"StampSource", L"StampShift",
          L"StampShiftDated", L"StampExactSeconds", L"StampReference"})
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Varrow", name);
}

// clang-format off
const std::vector<ShownMenuItem> kDefaultMenu = {
    {"元に戻す(&U)\tCtrl+Z", MF_GRAYED},    {"", MF_SEPARATOR},
    {"作成日時(&C)", MF_CHECKED},           {"更新日時(&W)", MF_CHECKED},
    {"アクセス日時(&A)", MF_CHECKED},       {"フォルダーの中も変更(&R)", 0},
    {"エラーがあっても続ける(&E)", 0},      {"", MF_SEPARATOR},
    {"日時の決め方(&D)", 0},                {"ファイルの日時を読み込む(&F)...", 0},
};
// clang-format on

// 2024-02-29 12:00 in Berlin's winter.
const ULONGLONG kStamped = UtcFileTime(2024, 2, 29, 11, 0, 0);

class StampMenuTest : public MainWindowTest {
  protected:
    void SetUp() override {
        ClearStampSettings();
        MainWindowTest::SetUp();
        Activate();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        ClearStampSettings();
    }
    void Activate() {
        ::SetForegroundWindow(form->WindowHandle());
        RunLoopUntilIdle();
    }
    // The program started anew: a new window reads the settings again.
    void Restart() {
        delete form;
        form = Application->CreateForm<TfrmVarrow>();
        form->Show();
        Activate();
    }
    std::vector<ShownMenuItem> RightClickAndPress(HWND where, std::initializer_list<WORD> keys) {
        return OpenMenuAndPress([&] { SendRightClick(where); }, keys);
    }
    std::vector<ShownMenuItem> Menu() {
        return RightClickAndPress(form->Panel1->WindowHandle(), {VK_ESCAPE});
    }

    // Chooses "ファイルの日時を読み込む" in the menu and the file in the Open dialog, which is
    // closed with its own OK button. Returns the dialog's title, empty when none opened.
    std::string ReadTimesFrom(const std::string& source) {
        bool pressed = false, closed = false;
        std::string title;
        WhileModal inMenuThenDialog([&] {
            if (!pressed) {
                if (OpenMenuWindow() == nullptr)
                    return false;
                SendKeys('F');
                pressed = true;
                return false;
            }
            HWND dialog = FindThreadDialog();
            if (dialog == nullptr)
                return false;
            title = WindowText(dialog);
            // The file name box: a combo box's edit in the Explorer style, an edit in the old.
            for (int id : {0x47C, 0x480})
                ::SetDlgItemTextW(dialog, id, Utf8ToWide(source).c_str());
            SendMouseClick(::GetDlgItem(dialog, IDOK));
            closed = true;
            return true;
        });
        SendRightClick(form->Panel1->WindowHandle());
        RunLoopUntil([&] { return closed && FindThreadDialog() == nullptr; }, 15000);
        RunLoopUntilIdle();
        return title;
    }

    // Chooses ずらす... in 日時の決め方 and answers its dialog with each text in turn, pressing
    // Enter after each as the user does. Returns the dialog's title, empty when none opened.
    std::string ShiftBy(std::vector<std::string> texts) {
        bool pressed = false;
        std::string title;
        std::size_t answered = 0;
        WhileModal inMenuThenDialog([&] {
            if (!pressed) {
                if (OpenMenuWindow() == nullptr)
                    return false;
                SendKeys('D');
                SendKeys('S');
                pressed = true;
                return false;
            }
            HWND dialog = ::GetActiveWindow();
            HWND edit = ::FindWindowExW(dialog, nullptr, L"Edit", nullptr);
            if (dialog == form->WindowHandle() || edit == nullptr)
                return false;
            title = WindowText(dialog);
            ::SetWindowTextW(edit, Utf8ToWide(texts[answered]).c_str());
            SendKeys(VK_RETURN);
            return ++answered == texts.size();
        });
        SendRightClick(form->Panel1->WindowHandle());
        RunLoopUntil(
            [&] { return answered == texts.size() && ::GetActiveWindow() == form->WindowHandle(); },
            15000);
        RunLoopUntilIdle();
        return title;
    }
    bool ShowsPickers() const { return ::IsWindowVisible(form->DateTimePicker1->WindowHandle()); }
    std::string SourceShown() const {
        return ::IsWindowVisible(form->SourceLabel->WindowHandle())
                   ? WindowText(form->SourceLabel->WindowHandle())
                   : std::string();
    }

    TempDir dir;
    static constexpr FileTimes kOld = StampTest::kOld;
    std::string OldFile(const std::string& name) {
        const std::string path = dir.File(name);
        SetTimesOf(path, kOld);
        return path;
    }
};

}  // namespace

TEST_F(StampMenuTest, ARightClickOnThePanelOrItsHeadingShowsTheItemsInOrder) {
    EXPECT_EQ(RightClickAndPress(form->Label1->WindowHandle(), {VK_ESCAPE}), kDefaultMenu);
    EXPECT_EQ(RightClickAndPress(form->Panel1->WindowHandle(), {VK_ESCAPE}), kDefaultMenu);
}

TEST_F(StampMenuTest, TheMenuKeyAndShiftF10OpenItWhileAPickerHasTheFocus) {
    const struct {
        TWinControl* picker;
        WORD key;
        std::initializer_list<WORD> modifiers;
    } cases[] = {
        {form->DateTimePicker1, VK_APPS, {}},
        {form->DateTimePicker2, VK_APPS, {}},
        {form->DateTimePicker1, VK_F10, {VK_SHIFT}},
        {form->DateTimePicker2, VK_F10, {VK_SHIFT}},
    };
    for (const auto& c : cases) {
        ::SetFocus(c.picker->WindowHandle());
        RunLoopUntilIdle();
        EXPECT_EQ(OpenMenuAndPress([&] { SendKeys(c.key, c.modifiers); }, {VK_ESCAPE}),
                  kDefaultMenu);
        EXPECT_EQ(::GetFocus(), c.picker->WindowHandle());
    }
}

TEST_F(StampMenuTest, TheChecksChooseWhatADropSetsKeepTheLastTimeAndSurviveARestart) {
    RightClickAndPress(form->Panel1->WindowHandle(), {'C'});
    RightClickAndPress(form->Panel1->WindowHandle(), {'A'});
    std::vector<ShownMenuItem> shown = Menu();
    ASSERT_EQ(shown.size(), kDefaultMenu.size());
    EXPECT_EQ(shown[2].state, 0u);
    EXPECT_EQ(shown[3].state, UINT{MF_CHECKED | MF_GRAYED}) << "the last time cannot go";
    EXPECT_EQ(shown[4].state, 0u);
    // Its mnemonic does nothing either.
    RightClickAndPress(form->Panel1->WindowHandle(), {'W'});
    RightClickAndPress(form->Panel1->WindowHandle(), {'R'});
    EXPECT_EQ(ReadSettingString(L"StampTimes"), "W");
    EXPECT_EQ(ReadSettingDword(L"StampFolderContents"), 1u);

    const std::string f = OldFile("f.txt");
    DropOnStampPanel({f});
    EXPECT_TIMES(f, (FileTimes{kOld.creation, kOld.access, kStamped}));

    Restart();
    shown = Menu();
    ASSERT_EQ(shown.size(), kDefaultMenu.size());
    EXPECT_EQ(shown[2].state, 0u);
    EXPECT_EQ(shown[3].state, UINT{MF_CHECKED | MF_GRAYED});
    EXPECT_EQ(shown[4].state, 0u);
    EXPECT_EQ(shown[5].state, UINT{MF_CHECKED});
    // Checked again, the time is no longer the only one.
    RightClickAndPress(form->Panel1->WindowHandle(), {'C'});
    EXPECT_EQ(ReadSettingString(L"StampTimes"), "CW");
    EXPECT_EQ(Menu()[3].state, UINT{MF_CHECKED});
}

TEST_F(StampMenuTest, AFolderDroppedGetsItsOwnTimesAndWithContentsEverythingInside) {
    RecordedBoxes boxes;
    const std::string folder = dir.Folder("d"), inner = OldFile("d\\inner.txt");
    SetTimesOf(folder, kOld);
    DropOnStampPanel({folder});
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
    EXPECT_EQ(TimesOf(folder).write, kStamped);
    EXPECT_TIMES(inner, kOld);

    RightClickAndPress(form->Panel1->WindowHandle(), {'R'});
    DropOnStampPanel({folder});
    EXPECT_TIMES(inner, StampTest::All(kStamped));
    EXPECT_TIMES(folder, StampTest::All(kStamped));
}

TEST_F(StampMenuTest, CtrlZAndTheMenuUndoTheLastStampDropExactly) {
    const std::string a = OldFile("a.txt"), b = OldFile("b.txt"), c = OldFile("c.txt");
    DropOnStampPanel({a, b, c});
    EXPECT_TIMES(b, StampTest::All(kStamped));
    EXPECT_EQ(Menu()[0].state, 0u) << "undo is there to be done";

    SendKeys('Z', {VK_CONTROL});
    RunLoopUntilIdle();
    for (const std::string& f : {a, b, c})
        EXPECT_TIMES(f, kOld);
    EXPECT_EQ(Menu()[0].state, UINT{MF_GRAYED}) << "the record went with the undo";

    // The same through the menu; a digest drop in between does not touch the record.
    DropOnStampPanel({a});
    SendDrop(form->Panel2->WindowHandle(), {b});
    RightClickAndPress(form->Panel1->WindowHandle(), {'U'});
    EXPECT_TIMES(a, kOld);
}

TEST_F(StampMenuTest, AnUndoThatCannotRestoreOneFileRestoresTheRestAndSaysSoOnce) {
    const std::string a = OldFile("a.txt"), b = OldFile("b.txt"), c = OldFile("c.txt");
    DropOnStampPanel({a, b, c});
    ASSERT_TRUE(::DeleteFileW(SystemPath(b).c_str()));
    RecordedBoxes boxes;
    SendKeys('Z', {VK_CONTROL});
    RunLoopUntilIdle();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "ファイル \"" + b + "\". " +
                                         SystemErrorText(ERROR_FILE_NOT_FOUND) +
                                         " の日時を元に戻せません\n"
                                         "全 3 個のうち 1 個の日時を元に戻せませんでした.");
    EXPECT_TIMES(a, kOld);
    EXPECT_TIMES(c, kOld);
}

TEST_F(StampMenuTest, TimesReadFromAFileFillThePickersAndTheNextDropUsesThem) {
    // Summer in Berlin: 08:00 UTC is 10:00 local, whatever the season of today.
    const std::string source = OldFile("資料.txt");
    SetTimesOf(source, {kOld.creation, kOld.access, UtcFileTime(2024, 7, 15, 8, 0, 0) + 1'230'000});
    EXPECT_FALSE(ReadTimesFrom(source).empty()) << "no Open dialog";
    const Moment expected = At(2024, 7, 15, 10, 0, 0, 123);
    EXPECT_EQ(Millis(form->DateTimePicker1->Model().Date()), Millis(expected));
    EXPECT_EQ(Millis(form->DateTimePicker2->Model().Time()), Millis(expected));

    const std::string target = OldFile("target.txt");
    SendWideDrop(form->Panel1->WindowHandle(), {Utf8ToWide(target)});
    EXPECT_TIMES(target, StampTest::All(UtcFileTime(2024, 7, 15, 8, 0, 0)));
}

TEST_F(StampMenuTest, ATimeOutsideTheStampYearsGoesInAndTheDropRefusesIt) {
    const std::string source = OldFile("old.txt"), target = OldFile("target.txt");
    // A winter date: Germany had no daylight saving in 1975, and a system that knows only
    // today's rules would add it to a summer date of that year.
    SetTimesOf(source, {kOld.creation, kOld.access, UtcFileTime(1975, 1, 15, 10, 0, 0)});
    ReadTimesFrom(source);
    EXPECT_EQ(Millis(form->DateTimePicker2->Model().Time()), Millis(At(1975, 1, 15, 11)));

    RecordedBoxes boxes;
    SendWideDrop(form->Panel1->WindowHandle(), {Utf8ToWide(target)});
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "ファイルの日付に設定できるのは 1980/01/01 から 2107/12/31 までの日時です.");
    EXPECT_TIMES(target, kOld);
}

TEST_F(StampMenuTest, ALongFolderWalkStopsOnEscAndTheUndoRestoresWhatItStamped) {
    RecordedBoxes boxes;
    const std::string root = dir.Folder("walk");
    std::vector<std::string> files;
    for (int i = 0; i < 2000; ++i)
        files.push_back(dir.File("walk\\f" + std::to_string(i) + ".txt"));
    std::vector<FileTimes> before;
    for (const std::string& f : files)
        before.push_back(TimesOf(f));
    SetTimesOf(root, kOld);
    RightClickAndPress(form->Panel1->WindowHandle(), {'R'});

    // Another program watches: it reads the caption, and presses Esc once it sees a file
    // stamped.
    HWND window = form->WindowHandle();
    std::atomic<bool> done{false};
    std::atomic<int> shownPercent{-1};
    std::thread watcher([&] {
        while (!done) {
            wchar_t caption[64] = {};
            DWORD_PTR got = 0;
            if (::SendMessageTimeoutW(window, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(caption),
                                      SMTO_ABORTIFHUNG, 1000, &got) &&
                std::wstring_view(caption).starts_with(L"Varrow - ")) {
                shownPercent = std::max(shownPercent.load(), std::stoi(std::wstring(caption + 9)));
            }
            for (const std::string& f : files) {
                if (TimesOf(f).write == kStamped) {
                    ::PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
                    return;
                }
            }
        }
    });
    DropOnStampPanel({root});
    done = true;
    watcher.join();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(WindowText(window), "Varrow");
    const auto stamped = std::count_if(files.begin(), files.end(), [](const std::string& f) {
        return TimesOf(f).write == kStamped;
    });
    // How far it came depends on the machine's speed: a fast one may end the walk before the
    // watcher sees a file stamped, or before its progress shows.
    std::cout << "Esc at " << shownPercent << "%: " << stamped << " of 2000 files stamped\n";
    if (stamped > 0 && stamped < 2000) {
        EXPECT_EQ(TimesOf(root).write, kOld.write) << "the folder comes last";
    }

    // The undo puts back what the walk changed, whether Esc ended it or not.
    SendKeys('Z', {VK_CONTROL});
    RunLoopUntilIdle();
    for (std::size_t i = 0; i < files.size(); ++i)
        ASSERT_EQ(TimesOf(files[i]).write, before[i].write) << files[i];
    EXPECT_EQ(TimesOf(root).write, kOld.write);
}

TEST_F(StampMenuTest, TheSourcesChosenInTheMenuStampEachFileWithItsOwnTimeAndUndoTakesThemBack) {
    EXPECT_EQ(RightClickAndPress(form->Panel1->WindowHandle(), {'D', 'E'}).size(),
              kDefaultMenu.size());
    EXPECT_FALSE(ShowsPickers());
    EXPECT_EQ(SourceShown(), "撮影日時 (Exif)");
    // exiftool wrote 2024:01:02 12:34:56 +09:00 and the sub-second 123 into it.
    const std::string photo = dir.File("original.jpg", FixtureResource(L"PHOTO_ORIGINAL_JPG"));
    SetTimesOf(photo, kOld);
    DropOnStampPanel({photo});
    EXPECT_TIMES(photo, StampTest::All(UtcFileTime(2024, 1, 2, 3, 34, 56) + 1'230'000));
    SendKeys('Z', {VK_CONTROL});
    RunLoopUntilIdle();
    EXPECT_TIMES(photo, kOld);

    // A file without a date stops the drop with its reason, as any failure does.
    const std::string undated = dir.File("undated.png", FixtureResource(L"PHOTO_UNDATED_PNG"));
    SetTimesOf(undated, kOld);
    {
        RecordedBoxes boxes;
        DropOnStampPanel({undated});
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "ファイル \"" + undated + "\". 撮影日時がありません.");
    }
    EXPECT_TIMES(undated, kOld);

    // An offset the dialog refuses keeps it up with what was typed; a good one is kept.
    {
        RecordedBoxes boxes;
        EXPECT_EQ(ShiftBy({"52 分", "-0:52"}), "ずらす");
        ASSERT_EQ(boxes.Boxes().size(), 1u);
    }
    EXPECT_EQ(SourceShown(), "−0:52 ずつずらす");
    Restart();
    EXPECT_EQ(SourceShown(), "−0:52 ずつずらす") << "kept for the next start";
    DropOnStampPanel({photo});
    const ULONGLONG kOffset = 52ULL * 60 * 10'000'000;
    EXPECT_TIMES(photo,
                 (FileTimes{kOld.creation - kOffset, kOld.access - kOffset, kOld.write - kOffset}));
    SendKeys('Z', {VK_CONTROL});
    RunLoopUntilIdle();
    EXPECT_TIMES(photo, kOld);

    RightClickAndPress(form->Panel1->WindowHandle(), {'D', 'P'});
    EXPECT_TRUE(ShowsPickers());
    EXPECT_EQ(SourceShown(), "");
    DropOnStampPanel({photo});
    EXPECT_TIMES(photo, StampTest::All(kStamped));
}
