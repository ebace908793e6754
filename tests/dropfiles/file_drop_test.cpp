/*
 * Drives TFileDrop with real WM_DROPFILES notices sent to the panels of a small form, and records
 * each OnFileDrop call as a Drop. Binding replaces the window procedure with the component's hook,
 * and SetAccept sets or clears the accept-files style. A component is bound through SetControl or,
 * with no control, through the owner form's after-load step. The tests check that unbinding,
 * moving, deleting and chaining put procedures back in order, and that a recreated window waits
 * for a new assignment. They also check that a handler's exception becomes one message box
 * collected in boxes.
 */
#include "dropfiles/NewCtrls.h"

#include <gtest/gtest.h>

#include "dropfiles/drop_names.h"
#include "base/exceptions.h"
#include "framework/forms.h"
#include "tests/support/gui.h"

namespace {

struct Drop {
    TObject* sender;
    int num;
    std::vector<std::string> files;
    int x, y;
};

class TestForm : public TForm {
  public:
    explicit TestForm(TComponent* owner = nullptr) : TForm(owner) {
        SetClientSize(200, 200);
        panel = new TPanel(this);
        panel->SetParent(this);
        panel->SetBounds(10, 10, 100, 100);
        other = new TPanel(this);
        other->SetParent(this);
        other->SetBounds(110, 10, 50, 50);
    }
    TPanel* panel;
    TPanel* other;
};

class FileDropTest : public ::testing::Test {
  protected:
    // With a non-null into, each event appends a Drop; the names are copied because the TStrings
    // is only passed by reference for the call. With null no handler is set, and drops are still
    // expected to be finished.
    TFileDrop* NewFileDrop(TComponent* owner, std::vector<Drop>* into) {
        auto* drop = new TFileDrop(owner);
        if (into != nullptr) {
            drop->OnFileDrop = [into](TObject* s, int n, TStrings& f, int x, int y) {
                std::vector<std::string> names;
                for (int i = 0; i < f.Count(); ++i)
                    names.push_back(f[i]);
                into->push_back({s, n, names, x, y});
            };
        }
        return drop;
    }
    // Reads WS_EX_ACCEPTFILES from the window itself, the style DragAcceptFiles sets, so it shows
    // the real registration rather than the component's Accept flag.
    static bool Registered(HWND window) {
        return (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
    }
    static WNDPROC ProcOf(HWND window) {
        return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(window, GWLP_WNDPROC));
    }

    // A fresh form per test, so each test starts with unbound panels; boxes collects the message
    // boxes shown meanwhile.
    TestForm form;
    RecordedBoxes boxes;
    std::vector<Drop> drops;
};

}  // namespace

// Four names, one repeated and one long, give one event with count 4, all names in order with the
// duplicate kept, the point 33,44, and no message box.
TEST_F(FileDropTest, OneDropIsOneEventWithNamesInOrderAndThePoint) {
    TFileDrop* drop = NewFileDrop(&form, &drops);
    drop->SetControl(form.panel);
    HWND window = form.panel->Handle();
    EXPECT_TRUE(Registered(window));
    // A name longer than 254 bytes arrives whole.
    const std::string longName = "C:\\" + std::string(300, 'n') + ".txt";
    SendDrop(window, {"C:\\a.txt", "C:\\folder", "C:\\a.txt", longName}, {33, 44});
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].sender, drop);
    EXPECT_EQ(drops[0].num, 4);
    EXPECT_EQ(drops[0].files,
              (std::vector<std::string>{"C:\\a.txt", "C:\\folder", "C:\\a.txt", longName}));
    EXPECT_EQ(drops[0].x, 33);
    EXPECT_EQ(drops[0].y, 44);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(FileDropTest, WithoutAHandlerTheDropIsStillFinished) {
    TFileDrop* drop = NewFileDrop(&form, nullptr);
    drop->SetControl(form.panel);
    SendDrop(form.panel->Handle(), {"C:\\a.txt"});  // checks the release itself
}

TEST_F(FileDropTest, AcceptActsOnTheRegistrationOnlyAndWaitsWhileUnbound) {
    TFileDrop* drop = NewFileDrop(&form, &drops);
    drop->SetAccept(false);  // unbound: kept for the binding
    drop->SetControl(form.panel);
    HWND window = form.panel->Handle();
    EXPECT_FALSE(Registered(window));
    // A notice that arrives all the same is reported.
    SendDrop(window, {"C:\\x"});
    EXPECT_EQ(drops.size(), 1u);
    // Once bound, Accept writes the style at once, both ways; the notice above still reached the
    // handler because Accept touches only the registration, not the hook.
    drop->SetAccept(true);
    EXPECT_TRUE(Registered(window));
    drop->SetAccept(false);
    EXPECT_FALSE(Registered(window));
}

TEST_F(FileDropTest, AHandlerThatRaisesIsReportedOnceAndTheNextDropWorks) {
    TFileDrop* drop = NewFileDrop(&form, nullptr);
    int calls = 0;
    // The first call throws and the second returns normally: the component must show one box for
    // the error and still report the next drop, so calls ends at 2.
    drop->OnFileDrop = [&](TObject*, int, TStrings&, int, int) {
        if (++calls == 1)
            throw EFOpenError("ファイルは開けません");
    };
    drop->SetControl(form.panel);
    SendDrop(form.panel->Handle(), {"C:\\a"});
    SendDrop(form.panel->Handle(), {"C:\\b"});
    EXPECT_EQ(calls, 2);
    // The box text is the exception message plus a final period; only the icon and button bits of
    // the flags are compared, expecting a stop icon with OK.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "ファイルは開けません.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Varrow");
    EXPECT_EQ(boxes.Boxes()[0].flags & (MB_ICONMASK | MB_TYPEMASK), UINT{MB_ICONSTOP | MB_OK});
}

TEST_F(FileDropTest, OtherMessagesPassThroughToTheControl) {
    TFileDrop* drop = NewFileDrop(&form, &drops);
    HWND window = form.panel->Handle();
    const WNDPROC original = ProcOf(window);
    drop->SetControl(form.panel);
    // Binding installs the hook; text set and read through it comes back unchanged, so messages
    // other than drops reach the panel's own procedure.
    EXPECT_EQ(ProcOf(window), drop->HookProcForTest());
    ::SetWindowTextW(window, L"テキスト");
    wchar_t text[16] = {};
    ::GetWindowTextW(window, text, 16);
    EXPECT_STREQ(text, L"テキスト");
    delete drop;
    EXPECT_EQ(ProcOf(window), original);
}

TEST_F(FileDropTest, ControlDestroyedFirstLeavesNothingToWriteInto) {
    TFileDrop* drop = NewFileDrop(&form, &drops);
    drop->SetControl(form.panel);
    // Deleting the panel first clears Control and Accept while the record of the hooked window
    // keeps the old handle; binding another panel afterwards must still work, and it starts
    // unregistered because Accept was cleared.
    delete form.panel;
    EXPECT_EQ(drop->Control(), nullptr);
    EXPECT_FALSE(drop->Accept());
    EXPECT_NE(drop->HookedWindowForTest(), nullptr);  // stale
    // Another control now registers as refusing drops until Accept is set.
    drop->SetControl(form.other);
    EXPECT_FALSE(Registered(form.other->Handle()));
    drop->SetAccept(true);
    EXPECT_TRUE(Registered(form.other->Handle()));
    delete drop;
}

TEST_F(FileDropTest, MovingToAnotherControlGivesTheFirstItsProcedureBack) {
    TFileDrop* drop = NewFileDrop(&form, &drops);
    HWND first = form.panel->Handle();
    const WNDPROC original = ProcOf(first);
    drop->SetControl(form.panel);
    // Moving restores the first panel's procedure but leaves its accept-files style set.
    drop->SetControl(form.other);
    EXPECT_EQ(ProcOf(first), original);
    EXPECT_TRUE(Registered(first));  // the registration stays
    // With the hook gone this notice must not be reported, so it is built, sent and freed here
    // rather than through SendDrop.
    HDROP notReported = MakeDrop({"C:\\a"});
    ::SendMessageW(first, WM_DROPFILES, reinterpret_cast<WPARAM>(notReported), 0);
    ::GlobalFree(notReported);
    EXPECT_TRUE(drops.empty());
    SendDrop(form.other->Handle(), {"C:\\b"});
    EXPECT_EQ(drops.size(), 1u);
}

TEST_F(FileDropTest, ARecreatedWindowIsBoundOnlyByAssigningTheControlAgain) {
    TFileDrop* drop = NewFileDrop(&form, &drops);
    drop->SetControl(form.panel);
    // RecreateWnd yields a handle with neither style nor hook; the component does not follow by
    // itself, and assigning the same control again binds the new window.
    form.panel->RecreateWnd();
    HWND fresh = form.panel->Handle();
    EXPECT_FALSE(Registered(fresh));
    EXPECT_NE(ProcOf(fresh), drop->HookProcForTest());
    drop->SetControl(form.panel);  // writes into no stale window, binds the new one
    SendDrop(fresh, {"C:\\a"});
    EXPECT_EQ(drops.size(), 1u);
}

TEST_F(FileDropTest, TwoComponentsOnOneWindowChainAndUnbindInReverse) {
    std::vector<Drop> second;
    TFileDrop* a = NewFileDrop(&form, &drops);
    TFileDrop* b = NewFileDrop(&form, &second);
    HWND window = form.panel->Handle();
    const WNDPROC original = ProcOf(window);
    a->SetControl(form.panel);
    b->SetControl(form.panel);
    // The later hook, b's, handles the drop without passing it on, so a records nothing. Deleting
    // b hands the window back to a's hook, and deleting a restores the original.
    SendDrop(window, {"C:\\a"});
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(second.size(), 1u);
    ::SetWindowTextW(window, L"x");  // passes through both
    EXPECT_EQ(::GetWindowTextLengthW(window), 1);
    delete b;
    EXPECT_EQ(ProcOf(window), a->HookProcForTest());
    delete a;
    EXPECT_EQ(ProcOf(window), original);
}

// With the form as owner, both an explicit SetControl(nullptr) and LoadFinished bind the form's
// window; with an owner that is not a form, LoadFinished throws the handle error and binds
// nothing.
TEST_F(FileDropTest, WithoutAControlTheOwnerFormIsTheTargetOrThereIsNone) {
    TFileDrop* onForm = NewFileDrop(&form, &drops);
    onForm->SetControl(nullptr);  // made in code: binds the owner form
    EXPECT_EQ(onForm->HookedWindowForTest(), form.WindowHandle());
    TFileDrop* loaded = NewFileDrop(&form, nullptr);
    form.LoadFinished();  // the after-load step binds the form too
    EXPECT_EQ(loaded->HookedWindowForTest(), form.WindowHandle());
    delete loaded;
    delete onForm;

    TComponent notAForm(nullptr);
    TFileDrop* orphan = NewFileDrop(&notAForm, nullptr);
    try {
        notAForm.LoadFinished();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Invalidate Window Handle in FileDrop");
    }
    EXPECT_EQ(orphan->HookedWindowForTest(), nullptr);
}

// A design-mode owner turns both assignments into no-ops: no hook, no style and no error for the
// missing target.
TEST_F(FileDropTest, InDesignModeNothingIsBound) {
    TComponent designer(nullptr);
    designer.SetDesignMode(true);
    TFileDrop* drop = NewFileDrop(&designer, nullptr);
    HWND window = form.panel->Handle();
    const WNDPROC original = ProcOf(window);
    drop->SetControl(form.panel);
    drop->SetControl(nullptr);  // no target, and still no error
    EXPECT_EQ(drop->HookedWindowForTest(), nullptr);
    EXPECT_EQ(ProcOf(window), original);
    EXPECT_FALSE(Registered(window));
}

// Names are read in one pass over the drop's block: all of them, in order, whole, a narrow
// drop's through the code page as the system reads it.
TEST(DroppedNames, AllNamesInOrderFromWideAndNarrowDrops) {
    std::vector<std::wstring> wide;
    std::vector<std::string> expected;
    // Five thousand names, each made unique by its index, so both completeness and order show in
    // one comparison.
    for (int i = 0; i < 5000; ++i) {
        wide.push_back(L"C:\\写真\\" + std::to_wstring(i) + L".jpg");
        expected.push_back("C:\\写真\\" + std::to_string(i) + ".jpg");
    }
    HDROP drop = MakeWideDrop(wide);
    EXPECT_EQ(DroppedNames(drop), expected);
    ::GlobalFree(drop);

    // "C:\表.txt" in code page 932, as a program that drops narrow names gives it.
    drop = MakeDrop({"C:\\\x95\x5c.txt", "D:\\b"});
    EXPECT_EQ(DroppedNames(drop), (std::vector<std::string>{"C:\\表.txt", "D:\\b"}));
    ::GlobalFree(drop);
}
