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
    EXPECT_EQ(MemoText(), listed + "\r\n" + listed);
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
