#include "framework/forms.h"

#include <commctrl.h>

#include <utility>

#include "framework/application.h"
#include "framework/message_hold.h"
#include "framework/modal_scope.h"
#include "framework/resource_icon.h"
#include "framework/topmost.h"
#include "files/text_encoding.h"

namespace {

constexpr UINT CM_RELEASE = WM_APP + 0x100;
constexpr UINT CM_ACTION = WM_APP + 0x101;

// Commands of items added to the system menu: below the system's own (0xF000 and up), and
// multiples of 16, since the system uses the low four bits of a WM_SYSCOMMAND.
constexpr UINT kFirstSystemMenuItem = 0x0100;

DWORD StyleOf(TBorderStyle border) {
    switch (border) {
        case TBorderStyle::Single:
            return WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_BORDER;
        case TBorderStyle::Sizeable:
            return WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;
        case TBorderStyle::Dialog:
            break;
    }
    return WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {}

TForm* TForm::FromHandle(HWND window) {
    return dynamic_cast<TForm*>(TWinControl::FromHandle(window));
}

int TForm::ScaleValue(int designPixels) {
    if (scaleNumerator_ == 0) {
        HDC dc = ::GetDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, Font());
        TEXTMETRICW tm{};
        ::GetTextMetricsW(dc, &tm);
        ::SelectObject(dc, old);
        ::ReleaseDC(nullptr, dc);
        scaleNumerator_ = tm.tmHeight - tm.tmInternalLeading;
        if (scaleNumerator_ <= 0)
            scaleNumerator_ = FontSpec().height;
    }
    return ::MulDiv(designPixels, scaleNumerator_, FontSpec().height);
}

TWinControl::CreateParams TForm::GetCreateParams() {
    DWORD exStyle = WS_EX_CONTROLPARENT;
    if (topMost_)
        exStyle |= WS_EX_TOPMOST;
    if (borderStyle_ == TBorderStyle::Dialog)
        exStyle |= WS_EX_DLGMODALFRAME;
    if (contextHelp_)
        exStyle |= WS_EX_CONTEXTHELP;
    return {nullptr, StyleOf(borderStyle_) | WS_CLIPCHILDREN, exStyle};
}

SIZE TForm::FrameSizeFor(int clientWidth, int clientHeight) const {
    HWND window = WindowHandle();
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongW(window, GWL_EXSTYLE));
    RECT frame{0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void TForm::CreateWnd() {
    HWND window = WindowHandle();
    // The design gives the client area; the frame around it is the system's.
    const SIZE client = DesignClientSize();
    const SIZE frame = FrameSizeFor(client.cx, client.cy);
    const int width = frame.cx, height = frame.cy;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    int left = 0, top = 0;
    if (position_ == TPosition::ScreenCenter) {
        RECT work;
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        left = work.left + (work.right - work.left - width) / 2;
        top = work.top + (work.bottom - work.top - height) / 2;
    } else {
        flags |= SWP_NOMOVE;  // where the system put it
    }
    ::SetWindowPos(window, nullptr, left, top, width, height, flags);
    // The program's main icon (resource 1) in the sizes the screen's DPI asks for, on the
    // title bar and the taskbar button.
    for (auto [kind, size] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
        if (HICON icon = ResourceIcon(1, ::GetSystemMetrics(size)))
            ::SendMessageW(window, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
    }
    if (Owner() != nullptr) {
        if (auto* ownerControl = dynamic_cast<TWinControl*>(Owner())) {
            if (ownerControl->HandleAllocated()) {
                ::SetWindowLongPtrW(window, GWLP_HWNDPARENT,
                                    reinterpret_cast<LONG_PTR>(ownerControl->WindowHandle()));
            }
        }
    }
}

void TForm::AddHints() {
    for (TComponent* component : Components()) {
        auto* child = dynamic_cast<TWinControl*>(component);
        if (child == nullptr || child->Hint().empty() || !child->HandleAllocated())
            continue;
        const std::wstring text = Utf8ToWide(child->Hint());
        TTTOOLINFOW info{};
        info.cbSize = sizeof info;
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = WindowHandle();
        info.uId = reinterpret_cast<UINT_PTR>(child->WindowHandle());
        info.lpszText = const_cast<wchar_t*>(text.c_str());
        ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void TForm::Show() {
    HWND window = Handle();
    if (showHint_ && tooltip_ == nullptr) {
        tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                     WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
        AddHints();
    }
    // A failure while filling the form is shown, and the form opens all the same.
    try {
        if (OnShow)
            OnShow(this);
    } catch (...) {
        Application->HandleException(this);
    }
    // Showing activates the form, which gives the focus to the first control in the tab order.
    ::ShowWindow(window, std::exchange(showMaximized_, false) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    ::UpdateWindow(window);
    if (activeControl_ != nullptr && activeControl_->HandleAllocated()) {
        ::SetFocus(activeControl_->WindowHandle());
    }
}

HWND TForm::FocusedChild() const {
    HWND focus = ::GetFocus();
    return focus != nullptr && ::IsChild(WindowHandle(), focus) ? focus : nullptr;
}

void TForm::FocusControl(HWND control) {
    if (control == nullptr)
        return;
    // As a dialog does: a text box entered from the keyboard has its text selected.
    if (::SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        ::SendMessageW(control, EM_SETSEL, 0, -1);
    ::SetFocus(control);
}

TButton* TForm::DefaultButton() const {
    // As in a dialog: the push button that has the focus, else the design's default, if any.
    if (auto* focused = dynamic_cast<TButton*>(TWinControl::FromHandle(FocusedChild())))
        return focused;
    for (TComponent* component : Components()) {
        auto* button = dynamic_cast<TButton*>(component);
        if (button != nullptr && button->IsDefault() && button->HandleAllocated() &&
            ::IsWindowEnabled(button->WindowHandle())) {
            return button;
        }
    }
    return nullptr;
}

void TForm::RestoreFocus() {
    HWND window = WindowHandle();
    HWND target = focusWhenDeactivated_;
    if (target == nullptr || !::IsChild(window, target) || !::IsWindowVisible(target) ||
        !::IsWindowEnabled(target)) {
        target = ::GetNextDlgTabItem(window, nullptr, FALSE);
    }
    if (target != nullptr)
        ::SetFocus(target);
    else
        ::SetFocus(window);
}

int TForm::ShowModal() {
    HWND window = Handle();
    modalResult_ = mrNone;
    {
        TModalScope modal(window);
        modal_ = true;
        Show();
        // In the main form's place above every other window, as a message box is.
        if (Application->ModalsOnTop()) {
            ::SetTopMost(window, true);
            ::SetForegroundWindow(window);
        }
        while (modalResult_ == mrNone) {
            if (!Application->HandleMessage()) {
                ::PostQuitMessage(0);  // the outer loop ends too
                break;
            }
        }
        modal_ = false;
    }
    // Hidden after the other windows are back, so that activation returns to them and not to
    // another program.
    if (HandleAllocated())
        ::ShowWindow(WindowHandle(), SW_HIDE);
    return modalResult_ == mrNone ? mrCancel : modalResult_;
}

void TForm::Close() {
    if (modal_) {
        modalResult_ = mrCancel;
    } else if (HandleAllocated()) {
        if (OnClose)
            OnClose(this);
        ::DestroyWindow(WindowHandle());
    }
}

void TForm::AddSystemMenuItem(const std::string& caption, std::function<void()> run) {
    HMENU menu = ::GetSystemMenu(Handle(), FALSE);
    if (systemMenuItems_.empty())
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const UINT command = kFirstSystemMenuItem + 16 * static_cast<UINT>(systemMenuItems_.size());
    ::AppendMenuW(menu, MF_STRING, command, Utf8ToWide(caption).c_str());
    systemMenuItems_.push_back(std::move(run));
}

void TForm::EndWork() {
    if (--working_ > 0 || !closeRequested_)
        return;
    closeRequested_ = false;
    // Asked again once the handler is done, and after any box it shows.
    if (HandleAllocated())
        TMessageHold::Post(WindowHandle(), WM_CLOSE, 0, 0);
}

void TForm::Release() {
    if (HandleAllocated())
        ::PostMessageW(WindowHandle(), CM_RELEASE, 0, 0);
}

void TForm::Paint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(WindowHandle(), &ps);
    for (TGraphicControl* graphic : graphics_) {
        const RECT b = graphic->DesignBounds();
        graphic->Paint(
            dc, {ScaleValue(b.left), ScaleValue(b.top), ScaleValue(b.right), ScaleValue(b.bottom)});
    }
    // A failure of the painting handler must not stop the painting, and ends it properly.
    try {
        if (OnPaint)
            OnPaint(this, dc);
    } catch (...) {
        ::EndPaint(WindowHandle(), &ps);
        throw;
    }
    ::EndPaint(WindowHandle(), &ps);
}

void TForm::WndProc(TMessage& m) {
    switch (m.Msg) {
        case WM_PAINT:
            Paint();
            return;
        case WM_CLOSE:
            if (working_ > 0)
                closeRequested_ = true;
            else
                Close();
            return;
        case WM_ACTIVATE:
            // The focus leaves with the user and comes back where it was, as in a dialog.
            if (LOWORD(m.WParam) == WA_INACTIVE) {
                if (HWND focus = FocusedChild())
                    focusWhenDeactivated_ = focus;
            } else if (HIWORD(m.WParam) == 0) {  // not minimised
                RestoreFocus();
                if (OnActivate)
                    OnActivate(this);
            }
            m.Result = 0;
            return;
        case WM_CLIPBOARDUPDATE:
            if (OnClipboardUpdate)
                OnClipboardUpdate(this);
            m.Result = 0;
            return;
        case WM_NEXTDLGCTL:
            // Sent by a control that takes Tab itself (a multi-line text box), through its
            // containers: the focus moves as the dialog navigation moves it.
            FocusControl(LOWORD(m.LParam) != 0
                             ? reinterpret_cast<HWND>(m.WParam)
                             : ::GetNextDlgTabItem(WindowHandle(), FocusedChild(), m.WParam != 0));
            m.Result = 0;
            return;
        case WM_SYSCOMMAND: {
            const UINT command = static_cast<UINT>(m.WParam) & 0xFFF0;
            if (command >= kFirstSystemMenuItem &&
                command < kFirstSystemMenuItem + 16 * systemMenuItems_.size()) {
                systemMenuItems_[(command - kFirstSystemMenuItem) / 16]();
                m.Result = 0;
                return;
            }
            break;
        }
        case WM_GETMINMAXINFO:
            // A sizeable form shrinks to its design and no further.
            if (borderStyle_ == TBorderStyle::Sizeable && HandleAllocated()) {
                const SIZE client = DesignClientSize();
                const SIZE least = FrameSizeFor(client.cx, client.cy);
                auto* info = reinterpret_cast<MINMAXINFO*>(m.LParam);
                info->ptMinTrackSize = {least.cx, least.cy};
                m.Result = 0;
                return;
            }
            break;
        case WM_SIZE:
            if (m.WParam != SIZE_MINIMIZED && OnResize)
                OnResize(this);
            break;
        case WM_ENDSESSION:
            if (m.WParam != 0 && !modal_ && OnClose)
                OnClose(this);
            break;
        case WM_DESTROY:
            if (Application->MainForm() == this)
                ::PostQuitMessage(0);
            break;
        case WM_COMMAND:
            // Enter and Escape as a dialog sends them: Enter presses the default button.
            if (m.LParam == 0 && LOWORD(m.WParam) == IDOK) {
                if (TButton* button = DefaultButton())
                    button->Click();
                return;
            }
            if (m.LParam == 0 && LOWORD(m.WParam) == IDCANCEL) {
                if (cancelButton_ != nullptr)
                    cancelButton_->Click();
                return;  // otherwise Escape closes nothing
            }
            break;
        case DM_GETDEFID:
            if (TButton* button = DefaultButton())
                m.Result = MAKELRESULT(::GetDlgCtrlID(button->WindowHandle()), DC_HASDEFID);
            else
                m.Result = 0;
            return;
        case CM_ACTION:
            if (!postedActions_.empty()) {
                const std::function<void()> action = std::move(postedActions_.front());
                postedActions_.erase(postedActions_.begin());
                try {
                    action();
                } catch (...) {
                    Application->HandleException(this);
                }
            }
            return;
        case CM_RELEASE:
            delete this;
            return;
        default:
            break;
    }
    TWinControl::WndProc(m);
}

void TForm::WatchClipboard() {
    ::AddClipboardFormatListener(Handle());
}

void TForm::PostAction(std::function<void()> action) {
    postedActions_.push_back(std::move(action));
    ::PostMessageW(Handle(), CM_ACTION, 0, 0);
}
