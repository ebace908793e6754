// The main window's keyboard, pressed through the system's input and taken by the application's
// own message loop, as the user's keys are.
#include <gtest/gtest.h>

#include "app/Varrow.h"
#include "framework/application.h"
#include "tests/support/gui.h"
#include "tests/support/main_window_test.h"
#include "tests/support/moments.h"
#include "tests/support/temp_dir.h"

namespace {

class KeyboardTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The user's window is in front, so the keys go to it.
        ::SetForegroundWindow(form->WindowHandle());
        RunLoopUntilIdle();
    }

    // The design's tab order, round the window.
    std::vector<HWND> TabOrder() const {
        return {form->DateTimePicker1->WindowHandle(), form->DateTimePicker2->WindowHandle(),
                form->Button1->WindowHandle(), form->Button2->WindowHandle(),
                form->memMD5Digest->WindowHandle()};
    }

    // The focus, or the window of its control when it is inside one (a picker's parts).
    HWND FocusedControl() const {
        HWND focus = ::GetFocus();
        for (HWND control : TabOrder()) {
            if (focus == control || ::IsChild(control, focus))
                return control;
        }
        return focus;
    }

    bool FocusOn(HWND control) {
        ::SetFocus(control);
        return RunLoopUntil([&] { return FocusedControl() == control; });
    }

    // Presses a chord and waits until the loop has taken it.
    void Press(WORD key, std::initializer_list<WORD> modifiers = {}) {
        SendKeys(key, modifiers);
        RunLoopUntilIdle();
    }
};

// The controls of TabOrder, by name.
constexpr const char* kNames[] = {"the date picker", "the time picker", "現時刻", "直近の0時",
                                  "the list"};

}  // namespace

TEST_F(KeyboardTest, TheDatePickerHasTheFocusWhenTheWindowOpens) {
    EXPECT_EQ(FocusedControl(), form->DateTimePicker1->WindowHandle());
}

TEST_F(KeyboardTest, TabAndShiftTabGoRoundTheDesignsOrderFromEveryControl) {
    const std::vector<HWND> order = TabOrder();
    const int count = static_cast<int>(order.size());
    for (int i = 0; i < count; ++i) {
        const HWND next = order[static_cast<std::size_t>((i + 1) % count)];
        const HWND previous = order[static_cast<std::size_t>((i + count - 1) % count)];
        ASSERT_TRUE(FocusOn(order[static_cast<std::size_t>(i)])) << kNames[i];
        Press(VK_TAB);
        EXPECT_EQ(FocusedControl(), next) << "Tab from " << kNames[i];
        ASSERT_TRUE(FocusOn(order[static_cast<std::size_t>(i)]));
        Press(VK_TAB, {VK_SHIFT});
        EXPECT_EQ(FocusedControl(), previous) << "Shift+Tab from " << kNames[i];
    }
}

TEST_F(KeyboardTest, EscInTheListOrAnywhereElseDestroysAndChangesNothing) {
    RecordedBoxes boxes;
    TempDir dir;
    const std::string a = dir.File("a.txt", "abc");
    SendDrop(form->Panel2->WindowHandle(), {a});
    const std::string listed = MemoText();
    ASSERT_FALSE(listed.empty());

    for (HWND control : TabOrder()) {
        ASSERT_TRUE(FocusOn(control));
        Press(VK_ESCAPE);
        ASSERT_TRUE(::IsWindow(form->WindowHandle()));
        for (TWinControl* part : std::initializer_list<TWinControl*>{
                 form->Panel1, form->Panel2, form->memMD5Digest, form->Label2}) {
            EXPECT_TRUE(::IsWindow(part->WindowHandle()) && ::IsWindowVisible(part->WindowHandle()))
                << part->Caption();
        }
        EXPECT_EQ(MemoText(), listed);
    }
    // The list still takes drops.
    SendDrop(form->Panel2->WindowHandle(), {a});
    EXPECT_EQ(MemoText(), listed + "\r\n" + listed + "\r\n1 行目と同じ内容");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(KeyboardTest, EnterAndSpacePressTheFocusedButton) {
    for (WORD key : {VK_RETURN, VK_SPACE}) {
        form->DateTimePicker1->Model().Replace(At(2026, 3, 5));
        FixedClock now(At(2027, 8, 9, 10, 11, 12, 0));
        form->Clock = &now;
        ASSERT_TRUE(FocusOn(form->Button1->WindowHandle()));
        Press(key);  // 現時刻: the clock's date
        const Moment date = form->DateTimePicker1->Model().Date();
        EXPECT_TRUE(date >= At(2027, 8, 9) && date < At(2027, 8, 10)) << "key " << key;
        EXPECT_EQ(FocusedControl(), form->Button1->WindowHandle());
    }
}

namespace {

// The time of day a picker holds, in milliseconds.
std::int64_t TimeOfDayIn(TDateTimePickerControl* picker) {
    return Millis(picker->Model().Time()) % kMillisecondsPerDay;
}

}  // namespace

TEST_F(KeyboardTest, EnterPressesTheButtonThatClicksAndTabsGaveTheFocusAndNothingElse) {
    FixedClock now(At(2027, 8, 9, 10, 11, 12, 0));
    form->Clock = &now;
    const std::int64_t nowTime = Millis(At(1899, 12, 30, 10, 11, 12));
    // 直近の0時 with the mouse, then the date picker, then Tab twice to 現時刻.
    SendMouseClick(form->Button2->WindowHandle());
    RunLoopUntilIdle();
    ASSERT_EQ(TimeOfDayIn(form->DateTimePicker2), 0);
    SendMouseClick(form->DateTimePicker1->WindowHandle());
    RunLoopUntilIdle();
    ASSERT_EQ(FocusedControl(), form->DateTimePicker1->WindowHandle());
    Press(VK_TAB);
    Press(VK_TAB);
    ASSERT_EQ(FocusedControl(), form->Button1->WindowHandle());
    Press(VK_RETURN);
    EXPECT_EQ(TimeOfDayIn(form->DateTimePicker2), nowTime) << "Enter on 現時刻";
    EXPECT_EQ(FocusedControl(), form->Button1->WindowHandle());

    Press(VK_TAB);
    ASSERT_EQ(FocusedControl(), form->Button2->WindowHandle());
    Press(VK_RETURN);
    EXPECT_EQ(TimeOfDayIn(form->DateTimePicker2), 0) << "Enter on 直近の0時";

    // Where no button has the focus, Enter presses none, not even the one that had it last.
    form->DateTimePicker2->Model().Replace(At(2001, 2, 3, 4, 5, 6));
    const std::int64_t held = Millis(form->DateTimePicker2->Model().Time());
    for (int control : {0, 1, 4}) {
        ASSERT_TRUE(FocusOn(TabOrder()[static_cast<std::size_t>(control)])) << kNames[control];
        Press(VK_RETURN);
        EXPECT_EQ(Millis(form->DateTimePicker2->Model().Time()), held) << kNames[control];
        EXPECT_EQ(FocusedControl(), TabOrder()[static_cast<std::size_t>(control)]);
    }
}

TEST_F(KeyboardTest, TheSystemMenusItemAndF1OpenTheAboutDialog) {
    int opened = 0;
    HWND seen = nullptr;  // each opening builds a dialog of its own
    WhileModal closeAbout([&] {
        HWND dialog = ::FindWindowW(nullptr, L"バージョン情報");
        if (dialog != nullptr && dialog != seen && ::IsWindowVisible(dialog)) {
            ++opened;
            seen = dialog;
            ::PostMessageW(::FindWindowExW(dialog, nullptr, L"BUTTON", L"OK"), BM_CLICK, 0, 0);
        }
        return false;
    });
    // A menu still open a while after the keys were pressed is closed, so that a failure ends.
    int ticksWithMenu = 0;
    WhileModal closeMenuLeftOpen([&] {
        if (OpenMenuWindow() != nullptr && ++ticksWithMenu == 40)
            SendKeys(VK_ESCAPE);
        return false;
    });
    // The item is the menu's last; Wine's own system menu has an item of its own on A.
    const std::vector<ShownMenuItem> shown =
        OpenMenuAndPress([] { SendKeys(VK_SPACE, {VK_MENU}); }, {VK_UP, VK_RETURN});
    EXPECT_LT(ticksWithMenu, 40) << "the menu stayed open";
    ASSERT_GE(shown.size(), 2u);
    EXPECT_TRUE(shown[shown.size() - 2].state & MF_SEPARATOR);
    EXPECT_EQ(shown.back().text, "バージョン情報(&A)...");
    RunLoopUntil([&] { return opened == 1 && ::IsWindowEnabled(form->WindowHandle()); });
    EXPECT_EQ(opened, 1) << "Alt+Space, the item";

    // F1 from any control.
    ASSERT_TRUE(FocusOn(form->memMD5Digest->WindowHandle()));
    Press(VK_F1);
    RunLoopUntil([&] { return opened == 2 && ::IsWindowEnabled(form->WindowHandle()); });
    EXPECT_EQ(opened, 2) << "F1";
}
