#include "framework/memo.h"

#include <algorithm>
#include <iterator>

#include "files/text_encoding.h"

namespace {

// A line as the text box shows it.
std::wstring DisplayText(const std::string& line) {
    return Utf8ToWide(line);
}

}  // namespace

void TMemoLines::Add(std::string line) {
    lines_.push_back(std::move(line));
    if (updates_ == 0)
        Flush();
}

void TMemoLines::Delete(int index) {
    const auto at = static_cast<std::size_t>(index);
    lines_.at(at);  // raises for an index out of range
    if (at < shown_) {
        memo_.RemoveFromWindow(at);
        --shown_;
    }
    lines_.erase(lines_.begin() + index);
}

void TMemoLines::Insert(int index, std::string line) {
    const auto at = static_cast<std::size_t>(index);
    if (at > lines_.size())
        lines_.at(at);  // raises for an index out of range
    lines_.insert(lines_.begin() + index, std::move(line));
    if (at <= shown_) {
        ++shown_;
        memo_.InsertIntoWindow(at);
    }
}

std::vector<std::string> TMemoLines::Clear() {
    std::vector<std::string> held = std::move(lines_);
    lines_.clear();
    shown_ = 0;
    if (memo_.HandleAllocated())
        ::SetWindowTextW(memo_.WindowHandle(), L"");
    return held;
}

void TMemoLines::Prepend(std::vector<std::string> lines) {
    if (lines.empty())
        return;
    const std::size_t count = lines.size();
    lines_.insert(lines_.begin(), std::make_move_iterator(lines.begin()),
                  std::make_move_iterator(lines.end()));
    shown_ += count;
    memo_.PrependToWindow(count);
}

void TMemoLines::Replace(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    shown_ = lines_.size();
    memo_.ShowAll();
}

void TMemoLines::EndUpdate() {
    if (updates_ > 0 && --updates_ == 0)
        Flush();
}

void TMemoLines::Flush() {
    if (shown_ == lines_.size())
        return;
    memo_.AppendToWindow(shown_);
    shown_ = lines_.size();
}

void TMemoLines::FlushInTurn() {
    // The appends take about a tenth of the time, but the list never stands still for longer
    // than a user waits for it to move on (one slow append, a first paint, must not hold back
    // the next for seconds).
    constexpr int kTimeBetweenPerCost = 9;
    constexpr std::chrono::milliseconds kLongestWait{300};
    const auto start = std::chrono::steady_clock::now();
    if (shown_ == lines_.size() || start < nextFlush_)
        return;
    Flush();
    const auto end = std::chrono::steady_clock::now();
    nextFlush_ = end + std::min<std::chrono::steady_clock::duration>(
                           (end - start) * kTimeBetweenPerCost, kLongestWait);
}

TMemo::TMemo(TComponent* owner) : TWinControl(owner), lines_(*this) {
    SetTabStop(true);
}

TWinControl::CreateParams TMemo::GetCreateParams() {
    return {L"EDIT",
            ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_HSCROLL | WS_VSCROLL,
            WS_EX_CLIENTEDGE};
}

void TMemo::CreateWnd() {
    // The default limit of about 32,000 characters would silently drop later digests.
    ::SendMessageW(WindowHandle(), EM_SETLIMITTEXT, 0, 0);
    ::SetWindowTextW(WindowHandle(), ShownText().c_str());
}

std::wstring TMemo::ShownText() const {
    std::wstring text;
    for (std::size_t i = 0; i < lines_.shown_; ++i) {
        if (i > 0)
            text += L"\r\n";
        text += DisplayText(lines_.lines_[i]);
    }
    return text;
}

void TMemo::ShowAll() {
    if (!HandleAllocated())
        return;
    ::SetWindowTextW(WindowHandle(), ShownText().c_str());
    ShowLastLineFromItsStart();
}

void TMemo::AppendToWindow(std::size_t from) {
    if (!HandleAllocated())
        return;
    std::wstring text;
    for (std::size_t i = from; i < lines_.lines_.size(); ++i) {
        if (i > 0)
            text += L"\r\n";
        text += DisplayText(lines_.lines_[i]);
    }
    const auto end = static_cast<WPARAM>(::GetWindowTextLengthW(WindowHandle()));
    ::SendMessageW(WindowHandle(), EM_SETSEL, end, static_cast<LPARAM>(end));
    ::SendMessageW(WindowHandle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    ShowLastLineFromItsStart();
}

void TMemo::PrependToWindow(std::size_t count) {
    if (!HandleAllocated())
        return;
    std::wstring text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += L"\r\n";
        text += DisplayText(lines_.lines_[i]);
    }
    if (count < lines_.shown_)
        text += L"\r\n";  // the break before the line that was first
    ::SendMessageW(WindowHandle(), EM_SETSEL, 0, 0);
    ::SendMessageW(WindowHandle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    ShowLastLineFromItsStart();
}

void TMemo::ShowLastLineFromItsStart() {
    // The append leaves the caret at the end of the last line and the box scrolled right to
    // it, hiding the start of every line (the drive of a name, the first digits of a digest).
    HWND window = WindowHandle();
    const LRESULT lastLine = ::SendMessageW(window, EM_GETLINECOUNT, 0, 0) - 1;
    const LRESULT start = ::SendMessageW(window, EM_LINEINDEX, static_cast<WPARAM>(lastLine), 0);
    ::SendMessageW(window, EM_SETSEL, static_cast<WPARAM>(start), start);
    ::SendMessageW(window, EM_SCROLLCARET, 0, 0);
    ::SendMessageW(window, WM_HSCROLL, SB_LEFT, 0);
}

void TMemo::RemoveFromWindow(std::size_t index) {
    if (!HandleAllocated())
        return;
    HWND window = WindowHandle();
    const auto line = static_cast<WPARAM>(index);
    const auto lineStart = static_cast<WPARAM>(::SendMessageW(window, EM_LINEINDEX, line, 0));
    WPARAM from = lineStart, to = 0;
    if (index + 1 < lines_.shown_) {
        to = static_cast<WPARAM>(::SendMessageW(window, EM_LINEINDEX, line + 1, 0));
    } else {
        // The last line goes with the line break before it.
        from = index > 0 ? lineStart - 2 : 0;
        to = static_cast<WPARAM>(::GetWindowTextLengthW(window));
    }
    ::SendMessageW(window, EM_SETSEL, from, static_cast<LPARAM>(to));
    ::SendMessageW(window, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
    // The removal leaves the caret at the end of the line before, scrolled right to it.
    ShowLastLineFromItsStart();
}

void TMemo::InsertIntoWindow(std::size_t index) {
    if (!HandleAllocated())
        return;
    HWND window = WindowHandle();
    const bool last = index + 1 == lines_.shown_;
    // Before the line that now follows it, or after the last with the break before it.
    const std::wstring text = last ? (index > 0 ? L"\r\n" : L"") + DisplayText(lines_.lines_[index])
                                   : DisplayText(lines_.lines_[index]) + L"\r\n";
    const auto at = static_cast<WPARAM>(
        last ? ::GetWindowTextLengthW(window)
             : ::SendMessageW(window, EM_LINEINDEX, static_cast<WPARAM>(index), 0));
    ::SendMessageW(window, EM_SETSEL, at, static_cast<LPARAM>(at));
    ::SendMessageW(window, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    ShowLastLineFromItsStart();
}

bool TMemo::HasSelection() const {
    DWORD start = 0, end = 0;
    if (HandleAllocated()) {
        ::SendMessageW(WindowHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
    }
    return start != end;
}

void TMemo::CopySelection() {
    ::SendMessageW(Handle(), WM_COPY, 0, 0);
}

void TMemo::SelectAll() {
    ::SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

HBRUSH TMemo::CtlColor(HDC dc) {
    // Read-only, but white like any text box one copies from.
    ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    return ::GetSysColorBrush(COLOR_WINDOW);
}
