// Context menus and shortcuts on a real form, opened and pressed through the system's mouse and
// keyboard input and the application's message loop.
#include "framework/popup_menu.h"

#include <gtest/gtest.h>

#include "framework/application.h"
#include "framework/forms.h"
#include "framework/memo.h"
#include "files/text_encoding.h"
#include "tests/support/gui.h"

namespace {

// A panel filling the form holds a label, a button and a memo, so that right-clicks and focus can
// be aimed at each kind of control.
class TestForm : public TForm {
  public:
    explicit TestForm(TComponent* owner) : TForm(owner) {
        SetCaption("Menus");
        SetClientSize(300, 200);
        SetFont({L"MS UI Gothic", 12});
        panel = PlaceControl<TPanel>(this, this, {4, 4, 292, 192}, "");
        heading = PlaceControl<TLabel>(this, panel, {8, 8, 150, 12}, "見出し:");
        button = PlaceControl<TButton>(this, panel, {8, 28, 75, 25}, "ボタン");
        // Clear of the panel's middle, where a right-click reaches the bare panel.
        memo = PlaceControl<TMemo>(this, panel, {8, 130, 270, 55}, "");
    }
    TPanel* panel;
    TLabel* heading;
    TButton* button;
    TMemo* memo;
};

class PopupMenuTest : public ::testing::Test {
  protected:
    // Each test gets a fresh form, shown and in the foreground, and a five-item menu whose
    // predicates read the fixture's red flag. The menu's shortcuts go on the form, and every
    // context-menu request is recorded before the menu pops up at its point.
    void SetUp() override {
        form = new TestForm(Application);
        form->Show();
        ::SetForegroundWindow(form->WindowHandle());
        RunLoopUntilIdle();
        // Cut's enabled predicate always returns false, so its mnemonic and Ctrl+X must run
        // nothing; the two radio items read red each time the menu opens.
        menu = TPopupMenu({
            MenuCommand(
                "切り取り(&T)", Ctrl('X'), [this] { ran += "cut "; }, [] { return false; }),
            MenuCommand("コピー(&C)", CtrlShift('C'), [this] { ran += "copy "; }),
            MenuSeparator(),
            MenuRadio(
                "赤(&R)", [this] { red = true; }, [this] { return red; }),
            MenuRadio(
                "青(&B)", [this] { red = false; }, [this] { return !red; }),
        });
        menu.AddShortcutsTo(form->Shortcuts);
        form->panel->OnContextMenu = [this](TWinControl* source, POINT at) {
            sources.push_back(source);
            points.push_back(at);
            menu.Popup(form->WindowHandle(), at);
        };
    }
    void TearDown() override { delete form; }

    std::vector<ShownMenuItem> OpenAndPress(const std::function<void()>& open,
                                        std::initializer_list<WORD> keys) {
        return OpenMenuAndPress(open, keys);
    }

    TestForm* form = nullptr;
    TPopupMenu menu;
    std::string ran;
    bool red = false;
    std::vector<TWinControl*> sources;
    std::vector<POINT> points;
};

}  // namespace

TEST_F(PopupMenuTest, TheTableShowsTextsShortcutsGreyAndRadioChecksAndAMnemonicRunsItsItem) {
    const auto shown =
        OpenMenuAndPress([&] { SendRightClick(form->heading->WindowHandle()); }, {'B'});
    // The first opening sees red false, so blue is checked; pressing B picks blue and leaves red
    // false.
    EXPECT_EQ(shown, (std::vector<ShownMenuItem>{
                         {"切り取り(&T)\tCtrl+X", MF_GRAYED, false},
                         {"コピー(&C)\tCtrl+Shift+C", 0, false},
                         {"", MF_SEPARATOR, false},
                         {"赤(&R)", 0, true},
                         {"青(&B)", MF_CHECKED, true},
                     }));
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0], form->heading) << "a heading's right-click reaches its panel";
    EXPECT_FALSE(red);

    // The predicates are asked again at each opening.
    const auto again =
        OpenMenuAndPress([&] { SendRightClick(form->panel->WindowHandle()); }, {'R'});
    // Blue is still checked when the second menu opens, since pressing R only changes red after
    // the table was built.
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[4].state, UINT{MF_CHECKED});
    EXPECT_TRUE(red);
    EXPECT_EQ(sources.back(), form->panel);
    const auto third =
        OpenMenuAndPress([&] { SendRightClick(form->panel->WindowHandle()); }, {'T', VK_ESCAPE});
    EXPECT_EQ(third[3].state, UINT{MF_CHECKED});
    EXPECT_EQ(ran, "") << "a greyed item's mnemonic runs nothing";
}

TEST_F(PopupMenuTest, TheMenuKeyAndShiftF10OpenTheMenuAtTheFocusedControl) {
    const struct {
        TWinControl* focus;
        WORD key;
        std::initializer_list<WORD> modifiers;
    } cases[] = {
        {form->button, VK_APPS, {}},
        {form->memo, VK_APPS, {}},
        {form->button, VK_F10, {VK_SHIFT}},
        {form->memo, VK_F10, {VK_SHIFT}},
    };
    for (const auto& c : cases) {
        sources.clear();
        points.clear();
        ::SetFocus(c.focus->WindowHandle());
        RunLoopUntilIdle();
        // C is copy's mnemonic, so each of the four cases appends one copy to ran.
        const auto shown = OpenMenuAndPress([&] { SendKeys(c.key, c.modifiers); }, {'C'});
        EXPECT_EQ(shown.size(), 5u) << "the table's menu, not the control's own";
        ASSERT_EQ(sources.size(), 1u) << "once per press";
        EXPECT_EQ(sources[0], c.focus);
        RECT r;
        ::GetWindowRect(c.focus->WindowHandle(), &r);
        // Opening from the keyboard places the menu's point inside the focused control's window
        // rectangle.
        EXPECT_TRUE(::PtInRect(&r, points[0])) << points[0].x << "," << points[0].y;
        // The focus is back where it was, and nothing of the keys reached the control.
        EXPECT_EQ(::GetFocus(), c.focus->WindowHandle());
    }
    EXPECT_EQ(ran, "copy copy copy copy ");
    // An empty memo shows that neither the opening key nor the C reached it as typed text.
    EXPECT_EQ(WindowText(form->memo->WindowHandle()), "");
}

TEST_F(PopupMenuTest, ShortcutsReachTheFormFromEveryControlUnlessGreyed) {
    for (TWinControl* control :
         std::initializer_list<TWinControl*>{form->button, form->memo, form->panel}) {
        ran.clear();
        ::SetFocus(control->WindowHandle());
        RunLoopUntilIdle();
        // Of these three presses only Ctrl+Shift+C runs a command: Ctrl+X is bound to the greyed
        // cut, and Ctrl+C is not bound at all.
        SendKeys('C', {VK_CONTROL, VK_SHIFT});
        SendKeys('X', {VK_CONTROL});
        SendKeys('C', {VK_CONTROL});  // not bound: the control's own
        RunLoopUntilIdle();
        EXPECT_EQ(ran, "copy ") << control->Caption();
    }
    // ShortcutText joins the modifier names with + before the key name, as the menu table shows
    // them after a tab.
    EXPECT_EQ(ShortcutText(CtrlShift('S')), "Ctrl+Shift+S");
    EXPECT_EQ(ShortcutText({VK_DELETE, 0}), "Del");
    EXPECT_EQ(ShortcutText({VK_F5, kAlt}), "Alt+F5");
}
