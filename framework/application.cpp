#include "framework/application.h"

#include <commctrl.h>

#include <optional>
#include <string_view>

#include "base/exceptions.h"
#include "framework/forms.h"
#include "framework/message_text.h"
#include "framework/modal_scope.h"
#include "files/text_encoding.h"
#include "framework/topmost.h"

namespace {
TApplication theApplication;
}  // namespace

TApplication* const Application = &theApplication;

TApplication::TApplication() : TComponent(nullptr) {}

void TApplication::Initialize() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_DATE_CLASSES |
                                                       ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    if (operation == TOperation::opRemove && component == mainForm_)
        mainForm_ = nullptr;
}

void TApplication::Run() {
    if (mainForm_ == nullptr)
        return;
    mainForm_->Show();
    while (HandleMessage()) {
    }
}

int TApplication::Execute(const std::string& title, const std::function<void()>& createForms) {
    int exitCode = 0;
    try {
        Initialize();
        SetTitle(title);
        createForms();
        Run();
    } catch (...) {
        HandleException(this);
        exitCode = 1;
    }
    delete mainForm_;
    return exitCode;
}

bool TApplication::HandleMessage() {
    MSG msg;
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0)
        return false;
    // The form's shortcuts first, so they work from every control; then Tab, Enter and Escape
    // move between controls as in a dialog.
    HWND top = ::GetAncestor(msg.hwnd, GA_ROOT);
    if (TForm* form = top != nullptr ? TForm::FromHandle(top) : nullptr) {
        if (form->Shortcuts.Dispatch(msg) || ::IsDialogMessageW(top, &msg))
            return true;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
    return true;
}

namespace {

// While it lives, a dialog-class window of this thread that becomes active is put at the top of
// the always-on-top band: Wine leaves a message box owned by a window outside the band (the
// main form gives it up while the box is up) beneath other programs' always-on-top windows,
// MB_TOPMOST or not.
class TBoxOnTop {
  public:
    TBoxOnTop() : hook_(::SetWindowsHookExW(WH_CBT, Raise, nullptr, ::GetCurrentThreadId())) {}
    ~TBoxOnTop() {
        if (hook_ != nullptr)
            ::UnhookWindowsHookEx(hook_);
    }
    TBoxOnTop(const TBoxOnTop&) = delete;
    TBoxOnTop& operator=(const TBoxOnTop&) = delete;

  private:
    static LRESULT CALLBACK Raise(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE) {
            HWND window = reinterpret_cast<HWND>(wParam);
            wchar_t name[8] = {};
            ::GetClassNameW(window, name, 8);
            if (std::wstring_view(name) == L"#32770" && !IsTopMost(window))
                SetTopMost(window, true);
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK hook_;
};

}  // namespace

void TApplication::HandleException(TObject*) {
    std::string message;
    try {
        throw;
    } catch (const EAbort&) {
        return;  // the user stopped the work: nothing to tell
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "予期しないエラーが発生しました";
    }
    if (HWND captured = ::GetCapture())
        ::SendMessageW(captured, WM_CANCELMODE, 0, 0);
    ShowException(message);
}

void TApplication::ShowException(const std::string& message) {
    ShowMessageBox(nullptr, WithFullStop(message), title_, MB_OK | MB_ICONSTOP);
}

HWND TApplication::BoxOwner() const {
    // The window the user is at, else the main form: an owned box stays above its owner, and
    // the system gives the owner back the moment the box closes.
    if (HWND active = ::GetActiveWindow(); active != nullptr && ::IsWindowEnabled(active))
        return active;
    if (mainForm_ != nullptr && mainForm_->HandleAllocated())
        return mainForm_->WindowHandle();
    return nullptr;
}

int TApplication::ShowMessageBox(HWND owner, const std::string& text, const std::string& caption,
                                 UINT flags) {
    if (owner == nullptr)
        owner = BoxOwner();
    // The box disables its owner itself; the scope disables the rest of the program.
    TModalScope modal(owner);
    // Never under a window its owner would be above (another instance's, say), and with the
    // focus, so that the program never looks frozen behind it.
    std::optional<TBoxOnTop> onTop;
    if (ModalsOnTop()) {
        flags |= MB_TOPMOST | MB_SETFOREGROUND;
        onTop.emplace();
    }
    return MessageBoxFunction(owner, Utf8ToWide(text).c_str(), Utf8ToWide(caption).c_str(), flags);
}

void TApplication::NormalizeTopMosts() {
    if (topMostLevel_++ > 0 || mainForm_ == nullptr || !mainForm_->HandleAllocated())
        return;
    mainWasTopMost_ = IsTopMost(mainForm_->WindowHandle());
    if (mainWasTopMost_)
        SetTopMost(mainForm_->WindowHandle(), false);
}

void TApplication::RestoreTopMosts() {
    if (topMostLevel_ == 0 || --topMostLevel_ > 0)
        return;
    if (mainWasTopMost_ && mainForm_ != nullptr && mainForm_->HandleAllocated())
        SetTopMost(mainForm_->WindowHandle(), true);
    mainWasTopMost_ = false;
}
