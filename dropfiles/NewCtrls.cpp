#include "dropfiles/NewCtrls.h"

#include "dropfiles/drop_names.h"

#include "framework/application.h"
#include "base/exceptions.h"
#include "framework/forms.h"
#include "framework/message_hold.h"

namespace {

// A window procedure lives in GWL_WNDPROC; 64-bit Windows spells the same call the Ptr way.
LONG_PTR GetWindowProcA(HWND window) {
#ifdef _WIN64
    return ::GetWindowLongPtrA(window, GWLP_WNDPROC);
#else
    return ::GetWindowLongA(window, GWL_WNDPROC);
#endif
}

void SetWindowProcA(HWND window, LONG_PTR proc) {
#ifdef _WIN64
    ::SetWindowLongPtrA(window, GWLP_WNDPROC, proc);
#else
    ::SetWindowLongA(window, GWL_WNDPROC, proc);
#endif
}

}  // namespace

TFileDrop::TFileDrop(TComponent* owner)
    : TComponent(owner), HookInstance([this](TMessage& m) { HookedWndProc(m); }) {}

TFileDrop::~TFileDrop() {
    UnhookWindow();
}

void TFileDrop::SetAccept(bool value) {
    if (value == accept_)
        return;
    accept_ = value;
    if (HookedWindow != nullptr)
        ::DragAcceptFiles(HookedWindow, value);
}

void TFileDrop::SetControl(TWinControl* value) {
    UnhookWindow();
    control_ = value;
    if (control_ != nullptr)
        FreeNotification(control_);
    HookWindow();
}

void TFileDrop::Loaded() {
    TComponent::Loaded();
    if (control_ == nullptr)
        SetControl(nullptr);
}

void TFileDrop::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // The window may be gone with the control: forget it without touching any window.
    if (operation == TOperation::opRemove && component == control_) {
        control_ = nullptr;
        accept_ = false;
    }
}

HWND TFileDrop::TargetWindow(bool create) {
    TWinControl* target = control_ != nullptr ? control_ : dynamic_cast<TForm*>(Owner());
    if (target == nullptr)
        return nullptr;
    return create ? target->Handle() : target->WindowHandle();
}

void TFileDrop::HookWindow() {
    if (DesignMode())
        return;
    HWND target = TargetWindow(true);
    if (target == nullptr)
        throw Exception("Invalidate Window Handle in FileDrop");
    HookedWindow = target;
    SavedWndProc = reinterpret_cast<WNDPROC>(GetWindowProcA(HookedWindow));
    SetWindowProcA(HookedWindow, reinterpret_cast<LONG_PTR>(HookInstance.Proc()));
    ::DragAcceptFiles(HookedWindow, accept_);
}

void TFileDrop::UnhookWindow() {
    if (DesignMode())
        return;
    if (HookedWindow != nullptr) {
        HWND current = TargetWindow(false);
        if (current != nullptr && current == HookedWindow) {
            SetWindowProcA(HookedWindow, reinterpret_cast<LONG_PTR>(SavedWndProc));
        }
    }
    HookedWindow = nullptr;
}

void TFileDrop::HookedWndProc(TMessage& m) {
    if (m.Msg == WM_DROPFILES) {
        // A drop that arrives while another is in hand (a long drop lets the window take sent
        // messages), or while a modal window or a message box is up, on this or any other drop
        // target, waits for its end: the entries of two drops never mix, and one error box
        // never stacks on another.
        if (TMessageHold::Active()) {
            TMessageHold::Keep(HookedWindow, m.Msg, m.WParam, m.LParam);
            return;
        }
        const auto drop = reinterpret_cast<HDROP>(m.WParam);
        TMessageHold hold;  // until the error, if any, has been shown
        try {
            ProcessDrop(drop);
        } catch (...) {
            Application->HandleException(this);
        }
        ::DragFinish(drop);
        return;
    }
    m.Result = ::CallWindowProcA(SavedWndProc, HookedWindow, m.Msg, m.WParam, m.LParam);
}

void TFileDrop::ProcessDrop(HDROP drop) {
    if (!OnFileDrop)
        return;
    TStringList files;
    POINT point{};
    ::DragQueryPoint(drop, &point);
    // Each name whole and in UTF-16: a name cut short, or passed through the code page, could
    // name another file, which would then be stamped or read in the user's place.
    for (std::string& name : DroppedNames(drop))
        files.Add(std::move(name));
    OnFileDrop(this, files.Count(), files, point.x, point.y);
}
