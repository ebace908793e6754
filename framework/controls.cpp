/*
 * Wraps Win32 windows in objects. TWinControl ties itself to its window through a window property
 * and subclasses it with CommonProc, which passes each message to the virtual WndProc. WndProc
 * hands the notifications a child sends its parent back to the child's object. Windows are made on
 * first need, parent before children. Bounds are kept in design pixels and scaled by the form.
 * Fonts come from the nearest ancestor that has one of its own. TGraphicControl objects have no
 * window and are only listed in their parent's graphics_. The subclasses choose class and styles
 * through GetCreateParams and override single messages.
 */
#include "framework/controls.h"

#include <commctrl.h>

#include <algorithm>

#include "framework/application.h"
#include "base/exceptions.h"
#include "framework/forms.h"
#include "framework/popup_menu.h"
#include "files/system_error.h"
#include "files/text_encoding.h"

namespace {

// Each window stores its object under this property; FromHandle reads it, and WM_NCDESTROY removes
// it.
constexpr wchar_t kObjectProperty[] = L"Varrow.Control";
constexpr wchar_t kControlClass[] = L"VarrowControl";

const wchar_t* ControlClass() {
    // The class is registered once, the first time a control without a system class is made; when
    // registration fails, a null name is returned, the window cannot be made and CreateHandle
    // raises.
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        // Messages sent during CreateWindowExW itself, before Attach runs, get only the default
        // handling.
        wc.lpfnWndProc = ::DefWindowProcW;  // replaced by the control's procedure on creation
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = kControlClass;
        return ::RegisterClassExW(&wc);
    }();
    return atom != 0 ? kControlClass : nullptr;
}

}  // namespace

// The screen's vertical logical DPI, or 96 where none is reported.
int ScreenDpi() {
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* owner) : TComponent(owner) {}

TWinControl::~TWinControl() {
    // The window goes first, while the object is still whole. Then this control leaves its
    // parent's list, and its children and graphic controls lose their parent pointer, so that
    // their own destructors do not reach into this object's lists.
    DestroyHandle();
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (TWinControl* child : children_)
        child->parent_ = nullptr;
    for (TGraphicControl* graphic : graphics_)
        graphic->parent_ = nullptr;
}

TWinControl* TWinControl::FromHandle(HWND window) {
    return static_cast<TWinControl*>(::GetPropW(window, kObjectProperty));
}

HWND TWinControl::Handle() {
    // The window is made on the first request.
    if (handle_ == nullptr)
        CreateHandle();
    return handle_;
}

void TWinControl::RecreateWnd() {
    // Only a control that has a window gets a new one, made from the current caption, bounds, font
    // and styles.
    if (handle_ == nullptr)
        return;
    DestroyHandle();
    CreateHandle();
}

void TWinControl::SetParent(TWinControl* parent) {
    // Only the object lists change here. A new parent gives a new id from its own counter, the
    // first child 1, the next 2; CreateHandle uses the id as the child window's id.
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
        id_ = ++parent_->lastChildId_;
    }
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    // Kept in design pixels, right and bottom worked out: 10, 20, 100, 30 gives {10, 20, 110, 50}.
    bounds_ = {left, top, left + width, top + height};
    if (handle_ != nullptr)
        ApplyBounds();
}

void TWinControl::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (handle_ != nullptr) {
        ::SetWindowTextW(handle_, Utf8ToWide(caption).c_str());
        TextChanged();
    }
}

void TWinControl::SetFont(const TFontSpec& font) {
    // The cached handle is dropped, and Font builds a new one on its next call; no WM_SETFONT is
    // sent from here.
    font_ = font;
    ownFont_ = true;
    hfont_.Reset();
}

void TWinControl::SetVisible(bool visible) {
    visible_ = visible;
    // SW_SHOWNA shows the window without activating it.
    if (handle_ != nullptr)
        ::ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
}

TForm* TWinControl::ParentForm() {
    // The search starts with this control, so a form finds itself.
    for (TWinControl* c = this; c != nullptr; c = c->parent_) {
        if (auto* form = dynamic_cast<TForm*>(c))
            return form;
    }
    return nullptr;
}

int TWinControl::Scale(int designPixels) {
    TForm* form = ParentForm();
    // Without a form, design pixels are used as they are.
    return form != nullptr ? form->ScaleValue(designPixels) : designPixels;
}

const TFontSpec& TWinControl::FontSpec() const {
    // The spec of the nearest control up the chain that has a font of its own, or the font_ of the
    // top control.
    if (ownFont_ || parent_ == nullptr)
        return font_;
    return parent_->FontSpec();
}

HFONT TWinControl::Font() {
    // Controls without a font of their own share their parent's handle, so a chain builds one
    // HFONT.
    if (!ownFont_ && parent_ != nullptr)
        return parent_->Font();
    if (!hfont_) {
        // The DPI is read once for the process.
        static const int dpi = ScreenDpi();
        LOGFONTW lf{};
        // A negative height asks for the character height: 12 at 144 dpi gives -18.
        lf.lfHeight = -::MulDiv(font_.height, dpi, 96);
        lf.lfWeight = font_.bold ? FW_BOLD : FW_NORMAL;
        lf.lfUnderline = font_.underline;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        lstrcpynW(lf.lfFaceName, font_.face.c_str(), LF_FACESIZE);
        hfont_.Reset(::CreateFontIndirectW(&lf));
    }
    return static_cast<HFONT>(hfont_.Get());
}

void TWinControl::ApplyBounds() {
    const RECT& b = bounds_;
    ::SetWindowPos(handle_, nullptr, Scale(b.left), Scale(b.top), Scale(b.right - b.left),
                   Scale(b.bottom - b.top), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::CreateHandle() {
    // Making the parent's window first gives this one a parent window to be made in.
    HWND parentWindow = parent_ != nullptr ? parent_->Handle() : nullptr;
    // Making the parent's window makes those of its children, this one among them.
    if (handle_ != nullptr)
        return;
    const CreateParams params = GetCreateParams();
    DWORD style = params.style;
    // Only child windows get WS_CHILD, and WS_VISIBLE only where the control is visible.
    if (parent_ != nullptr)
        style |= WS_CHILD | (visible_ ? WS_VISIBLE : 0);
    if (tabStop_)
        style |= WS_TABSTOP;
    const wchar_t* className = params.className != nullptr ? params.className : ControlClass();
    const RECT& b = bounds_;
    // A top-level window goes where the system places new windows; a form sizes itself.
    const int left = parent_ != nullptr ? Scale(b.left) : CW_USEDEFAULT;
    const int top = parent_ != nullptr ? Scale(b.top) : CW_USEDEFAULT;
    HWND window = ::CreateWindowExW(
        params.exStyle, className, Utf8ToWide(caption_).c_str(), style, left, top,
        Scale(b.right - b.left), Scale(b.bottom - b.top), parentWindow,
        parent_ != nullptr ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)) : nullptr,
        ::GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        // The code is read before anything else can overwrite it.
        const DWORD code = ::GetLastError();
        throw Exception("ウィンドウを作成できません。" + SystemErrorText(code));
    }
    // The subclass is in place before WM_SETFONT, so that message too goes through WndProc; FALSE
    // means no redraw.
    Attach(window);
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    CreateWnd();
    // The loop runs over a copy, so a child that changes this list while it is being made cannot
    // upset it. CreateWnd runs before the children exist.
    for (TWinControl* child : std::vector<TWinControl*>(children_)) {
        if (child->handle_ == nullptr)
            child->CreateHandle();
    }
}

void TWinControl::Attach(HWND window) {
    // The class's own procedure is kept in classProc_, and DefaultHandler passes messages to it.
    handle_ = window;
    ::SetPropW(window, kObjectProperty, this);
    classProc_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CommonProc)));
}

void TWinControl::DestroyHandle() {
    if (handle_ != nullptr)
        ::DestroyWindow(handle_);  // WM_NCDESTROY clears handle_
    handle_ = nullptr;
}

LRESULT CALLBACK TWinControl::CommonProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A window without the property, or one whose property is gone, gets the default handling
    // only.
    TWinControl* self = FromHandle(window);
    if (self == nullptr)
        return ::DefWindowProcW(window, msg, wParam, lParam);
    // Result starts at 0, which is what a handler that sets nothing returns.
    TMessage m{msg, wParam, lParam, 0};
    try {
        self->WndProc(m);
    } catch (...) {
        Application->HandleException(self);
    }
    // self may be gone here: a released form deletes itself.
    return m.Result;
}

void TWinControl::DefaultHandler(TMessage& m) {
    m.Result = ::CallWindowProcW(classProc_, handle_, m.Msg, m.WParam, m.LParam);
}

void TWinControl::WndProc(TMessage& m) {
    switch (m.Msg) {
        case WM_COMMAND:
            // Commands from menus and accelerators have no control in LParam and get the default
            // handling.
            if (m.LParam != 0) {
                if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(m.LParam))) {
                    // A control that gets its own notification handles it as an ordinary message.
                    if (child != this) {
                        child->CommandNotify(HIWORD(m.WParam));
                        return;
                    }
                }
            }
            break;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(m.LParam);
            if (TWinControl* child = FromHandle(header->hwndFrom);
                child != nullptr && child != this) {
                m.Result = child->Notify(header);
                return;
            }
            break;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
            if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(m.LParam))) {
                // A child that gives no brush leaves the colours to the default handling.
                if (HBRUSH brush = child->CtlColor(reinterpret_cast<HDC>(m.WParam))) {
                    m.Result = reinterpret_cast<LRESULT>(brush);
                    return;
                }
            }
            break;
        case WM_CONTEXTMENU:
            // The nearest control up the chain with a handler takes the menu; the sender passed is
            // the control clicked, with the point worked out for its window.
            for (TWinControl* handler = this; handler != nullptr; handler = handler->parent_) {
                if (handler->OnContextMenu) {
                    handler->OnContextMenu(this, ContextMenuPoint(handle_, m.LParam));
                    m.Result = 0;
                    return;
                }
            }
            break;
        case WM_CLOSE:
        case WM_NEXTDLGCTL:
            if (IsNestedContainer()) {
                // A multi-line edit in dialog navigation asks its parent to close on Esc and to
                // move the focus on Tab. Only the form can do either: a container closed here
                // would take its controls, and what they hold, with it.
                if (m.Msg == WM_NEXTDLGCTL)
                    ::SendMessageW(::GetParent(handle_), WM_NEXTDLGCTL, m.WParam, m.LParam);
                m.Result = 0;
                return;
            }
            break;
        case WM_NCDESTROY: {
            // The default handling runs first; after it the object forgets the window, so Handle
            // makes a new one and DestroyHandle does nothing.
            DefaultHandler(m);
            ::RemovePropW(handle_, kObjectProperty);
            handle_ = nullptr;
            return;
        }
        default:
            break;
    }
    DefaultHandler(m);
}

bool TWinControl::IsNestedContainer() const {
    // A panel or group box inside a form: WS_EX_CONTROLPARENT marks a container that dialog
    // navigation steps into.
    return parent_ != nullptr &&
           (::GetWindowLongW(handle_, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0;
}

// By default notifications are ignored, Notify answers 0 and CtlColor leaves the colours to the
// system.
void TWinControl::CommandNotify(WORD) {}
LRESULT TWinControl::Notify(NMHDR*) {
    return 0;
}
HBRUSH TWinControl::CtlColor(HDC) {
    return nullptr;
}

// ---- TGraphicControl ----

TGraphicControl::~TGraphicControl() {
    // Leaves the parent's list, so the parent never holds a pointer to a destroyed control.
    SetParent(nullptr);
}

void TGraphicControl::SetParent(TWinControl* parent) {
    // Like TWinControl::SetParent, but in the graphics_ list and with no id.
    if (parent_ != nullptr) {
        auto& list = parent_->graphics_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    parent_ = parent;
    if (parent_ != nullptr)
        parent_->graphics_.push_back(this);
}

void TBevel::Paint(HDC dc, const RECT& r) {
    // A copy, since DrawEdge takes a rectangle it may change.
    RECT frame = r;
    ::DrawEdge(dc, &frame, BDR_RAISEDINNER, BF_RECT);
}

// ---- TPanel ----

TWinControl::CreateParams TPanel::GetCreateParams() {
    // The control's own class, clipping its children so that its painting does not cover them.
    return {nullptr, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
}

void TPanel::WndProc(TMessage& m) {
    if (m.Msg == WM_PAINT) {
        // The whole client area is filled here, so erasing is reported done without doing it.
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(WindowHandle(), &ps);
        RECT client;
        ::GetClientRect(WindowHandle(), &client);
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
        ::DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);  // one-pixel raised bevel
        ::EndPaint(WindowHandle(), &ps);
        return;
    }
    if (m.Msg == WM_ERASEBKGND) {
        m.Result = 1;
        return;
    }
    TWinControl::WndProc(m);
}

// ---- TLabel ----

TWinControl::CreateParams TLabel::GetCreateParams() {
    // Right alignment wins over word wrap. SS_NOTIFY makes clicks arrive as STN_CLICKED;
    // SS_NOPREFIX shows an & as it is.
    const DWORD alignment = alignRight_ ? SS_RIGHT : wordWrap_ ? SS_LEFT : SS_LEFTNOWORDWRAP;
    return {L"STATIC", SS_NOTIFY | SS_NOPREFIX | alignment, 0};
}

void TLabel::SetLinkLook(bool transparent) {
    // The link look: a font of its own in blue, with the hand cursor that WndProc gives it.
    link_ = true;
    transparent_ = transparent;
    SetFont({L"ＭＳ Ｐゴシック", 12, false, true, RGB(0, 0, 255)});
}

void TLabel::CreateWnd() {
    // Fitted once the window exists, since measuring needs its font.
    if (autoSize_)
        FitToText();
}

void TLabel::FitToText() {
    // Measured on one line with the label's font. The width is the text's; the height is the
    // larger of the text's and the design height. A right-aligned label keeps its right edge:
    // design right 200 at 1:1 and a text 80 wide put the left edge at 120.
    HDC dc = ::GetDC(WindowHandle());
    HGDIOBJ old = ::SelectObject(dc, Font());
    const std::wstring text = Utf8ToWide(Caption());
    RECT extent{0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent,
                DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(WindowHandle(), dc);
    const RECT b = DesignBounds();
    const int width = extent.right, height = std::max<int>(extent.bottom, Scale(b.bottom - b.top));
    const int left = alignRight_ ? Scale(b.right) - width : Scale(b.left);
    // A shorter text leaves part of the old one outside the new size: the parent repaints it.
    if (HWND parent = ::GetParent(WindowHandle())) {
        // Taken in screen coordinates and mapped into the parent's client area before it is
        // invalidated.
        RECT old;
        ::GetWindowRect(WindowHandle(), &old);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&old), 2);
        ::InvalidateRect(parent, &old, TRUE);
    }
    ::SetWindowPos(WindowHandle(), nullptr, left, Scale(b.top), width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void TLabel::WndProc(TMessage& m) {
    if (m.Msg == WM_SETCURSOR && link_) {
        ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
        m.Result = TRUE;
        return;
    }
    TWinControl::WndProc(m);
}

void TLabel::CommandNotify(WORD code) {
    if (code == STN_CLICKED && OnClick)
        OnClick(this);
}

HBRUSH TLabel::CtlColor(HDC dc) {
    // kWindowTextColor stands for the system's window text colour.
    const COLORREF color = FontSpec().color;
    ::SetTextColor(dc, color == kWindowTextColor ? ::GetSysColor(COLOR_WINDOWTEXT) : color);
    // Every surface a label stands on is button-face, so a transparent label fills with that:
    // a hollow brush would leave whatever was on the screen under a parent that clips its
    // children.
    if (transparent_)
        ::SetBkMode(dc, TRANSPARENT);
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    return ::GetSysColorBrush(COLOR_BTNFACE);
}

// ---- TButton ----

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    // Buttons are tab stops from the start.
    SetTabStop(true);
}

TWinControl::CreateParams TButton::GetCreateParams() {
    // A default button gets the default style from creation.
    return {L"BUTTON", static_cast<DWORD>(default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0};
}

void TButton::Click() {
    if (OnClick)
        OnClick(this);
}

void TButton::WndProc(TMessage& m) {
    // As in a dialog, the focused push button is the default one while it has the focus: it
    // shows the default frame, and Enter presses it.
    if (m.Msg == WM_SETFOCUS || m.Msg == WM_KILLFOCUS) {
        // Losing the focus takes the default frame away unless this is the form's default button.
        const bool asDefault = m.Msg == WM_SETFOCUS || default_;
        ::SendMessageW(WindowHandle(), BM_SETSTYLE,
                       static_cast<WPARAM>(asDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), TRUE);
    }
    // The dialog navigation of a window that is no dialog takes the default look from every
    // button once it has moved the focus, the newly focused one included; that one keeps it.
    if (m.Msg == BM_SETSTYLE && (m.WParam & BS_TYPEMASK) == BS_PUSHBUTTON &&
        ::GetFocus() == WindowHandle()) {
        // The style asked for is rewritten before the button sees it, so the focused button stays
        // default.
        m.WParam = (m.WParam & ~WPARAM{BS_TYPEMASK}) | BS_DEFPUSHBUTTON;
    }
    TWinControl::WndProc(m);
}

void TButton::CommandNotify(WORD code) {
    // BN_CLICKED comes for the mouse and for the keyboard alike.
    if (code == BN_CLICKED)
        Click();
}

// ---- TGroupBox ----

TWinControl::CreateParams TGroupBox::GetCreateParams() {
    // Clips its siblings and lets dialog navigation step into the controls it holds.
    return {L"BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT};
}

void TGroupBox::WndProc(TMessage& m) {
    // The system's group box paints only its frame and caption; the inside is ours.
    if (m.Msg == WM_ERASEBKGND) {
        RECT client;
        ::GetClientRect(WindowHandle(), &client);
        ::FillRect(reinterpret_cast<HDC>(m.WParam), &client, ::GetSysColorBrush(COLOR_BTNFACE));
        m.Result = 1;
        return;
    }
    TWinControl::WndProc(m);
}

HBRUSH TGroupBox::CtlColor(HDC dc) {
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    return ::GetSysColorBrush(COLOR_BTNFACE);
}

// ---- TImage ----

TWinControl::CreateParams TImage::GetCreateParams() {
    // SS_REALSIZECONTROL sizes the icon to the control.
    return {L"STATIC", SS_ICON | SS_NOTIFY | SS_REALSIZECONTROL, 0};
}

void TImage::CreateWnd() {
    // An id of 0 means no icon.
    if (iconId_ == 0)
        return;
    const RECT b = DesignBounds();
    // Loaded at the control's scaled size and kept in icon_, which owns it while the static shows
    // it.
    icon_.Reset(static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(iconId_), IMAGE_ICON,
                     Scale(b.right - b.left), Scale(b.bottom - b.top), LR_DEFAULTCOLOR)));
    ::SendMessageW(WindowHandle(), STM_SETICON, reinterpret_cast<WPARAM>(icon_.Get()), 0);
}

HBRUSH TImage::CtlColor(HDC dc) {
    ::SetBkMode(dc, TRANSPARENT);
    return ::GetSysColorBrush(COLOR_BTNFACE);
}
