/*
 * Gives the one-line text box its EDIT class and reads its text: the caption until a window
 * exists, afterwards the window's own text in UTF-8.
 */
#include "framework/edit.h"

#include "files/text_encoding.h"

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
}

TWinControl::CreateParams TEdit::GetCreateParams() {
    return {L"EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
}

std::string TEdit::Text() const {
    if (!HandleAllocated())
        return Caption();
    const int length = ::GetWindowTextLengthW(WindowHandle());
    // One more than the length, for the null GetWindowTextW writes; the resize then keeps only the
    // characters it copied.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(WindowHandle(), text.data(), static_cast<int>(text.size()))));
    return WideToUtf8(text);
}

void TEdit::SelectAll() {
    if (HandleAllocated())
        ::SendMessageW(WindowHandle(), EM_SETSEL, 0, -1);
}
