#include "framework/busy_drop.h"

#include <algorithm>
#include <string>

#include "framework/close_request.h"
#include "base/exceptions.h"
#include "framework/forms.h"
#include "framework/message_wait.h"
#include "framework/taskbar_progress.h"
#include "files/text_encoding.h"

namespace {

// Often enough that the window feels alive, seldom enough that the work keeps its speed.
constexpr ULONGLONG kTurnInterval = 50;
// A drop that ends sooner shows nothing at all.
constexpr ULONGLONG kQuietTime = 400;

// The system sets the cursor anew for whichever of our windows is under it, as it does when
// the mouse moves.
void RefreshCursor() {
    POINT point;
    if (!::GetCursorPos(&point))
        return;
    HWND under = ::WindowFromPoint(point);
    if (under == nullptr || ::GetWindowThreadProcessId(under, nullptr) != ::GetCurrentThreadId())
        return;
    const LRESULT hit = ::SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    ::SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                   MAKELPARAM(hit, WM_MOUSEMOVE));
}

}  // namespace

TBusyDrop::TBusyDrop(TForm& form)
    : form_(form),
      window_(form.WindowHandle()),
      started_(::GetTickCount64()),
      nextTurn_(started_ + kTurnInterval),
      startTick_(::GetTickCount()),
      escapeDownAtStart_((::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0) {
    form_.BeginWork();
}

TBusyDrop::~TBusyDrop() {
    Reset();
    form_.EndWork();
}

void TBusyDrop::Advance(std::int64_t amount) {
    done_ += amount;
    const ULONGLONG now = ::GetTickCount64();
    if (now >= nextTurn_)
        Turn(now);
}

void TBusyDrop::Turn(ULONGLONG now) {
    if (OnTurn)
        OnTurn();
    if (now - started_ >= kQuietTime)
        ShowProgress();
    TakePaintsAndSentMessages();
    // The close button, Alt+F4 and WM_CLOSE stop the drop as Esc does; the form then closes.
    if (TakeCloseRequest(window_))
        ::SendMessageW(window_, WM_CLOSE, 0, 0);
    if (form_.CloseRequested() || EscapePressed())
        throw EAbort();
    // Counted from the end of the turn, so that slow painting cannot crowd out the work.
    nextTurn_ = ::GetTickCount64() + kTurnInterval;
}

void TBusyDrop::ShowProgress() {
    const int percent =
        total_ > 0 ? static_cast<int>(std::clamp<std::int64_t>(done_ * 100 / total_, 0, 100)) : 0;
    if (shownPercent_ < 0) {
        savedCursor_ = ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
        taskbar_ = std::make_unique<TaskbarProgress>(window_);
    }
    if (percent == shownPercent_)
        return;
    shownPercent_ = percent;
    const std::string caption = form_.Caption() + " - " + std::to_string(percent) + "%";
    ::SetWindowTextW(window_, Utf8ToWide(caption).c_str());
    taskbar_->Show(percent);
}

void TBusyDrop::Reset() {
    if (shownPercent_ < 0)
        return;
    shownPercent_ = -1;
    taskbar_.reset();
    ::SetWindowTextW(window_, Utf8ToWide(form_.Caption()).c_str());
    ::SetCursor(savedCursor_);
    RefreshCursor();
}

bool TBusyDrop::EscapePressed() {
    // Only Esc is taken from the queue; other keys wait for the end of the drop. An Esc pressed
    // before the drop began (one more meant for the drop before, say) is taken and let go: it
    // does not stop this drop, and left in place it would hide a later Esc behind it.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) &&
           msg.wParam == VK_ESCAPE) {
        ::PeekMessageW(&msg, msg.hwnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
        // Message times are tick counts, which wrap after 49.7 days.
        if (static_cast<LONG>(msg.time - startTick_) >= 0)
            return true;
    }
    // An Esc behind another key that waits: the key itself, while it is down, unless it has been
    // held down since before the drop.
    const bool down = (::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
    if (!down)
        escapeDownAtStart_ = false;
    HWND foreground = ::GetForegroundWindow();
    return down && !escapeDownAtStart_ && foreground != nullptr &&
           ::GetWindowThreadProcessId(foreground, nullptr) == ::GetCurrentThreadId();
}
