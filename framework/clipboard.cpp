#include "framework/clipboard.h"

#include <cstring>

#include "base/exceptions.h"
#include "files/system_error.h"
#include "files/text_encoding.h"

namespace {

[[noreturn]] void RaiseClipboardError(DWORD code) {
    throw Exception("クリップボードにコピーできません。" + SystemErrorText(code));
}

// Another program may hold the clipboard for a moment.
bool OpenClipboardSoon(HWND owner) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (::OpenClipboard(owner))
            return true;
        ::Sleep(10);
    }
    return false;
}

}  // namespace

void SetClipboardText(HWND owner, const std::string& text) {
    const std::wstring wide = NameToWide(text).value_or(Utf8ToWide(text));
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr)
        RaiseClipboardError(::GetLastError());
    std::memcpy(::GlobalLock(memory), wide.c_str(), bytes);
    ::GlobalUnlock(memory);
    if (!OpenClipboardSoon(owner)) {
        const DWORD code = ::GetLastError();
        ::GlobalFree(memory);
        RaiseClipboardError(code);
    }
    ::EmptyClipboard();
    // Once set, the memory is the clipboard's.
    const bool set = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    const DWORD code = ::GetLastError();
    ::CloseClipboard();
    if (!set) {
        ::GlobalFree(memory);
        RaiseClipboardError(code);
    }
}
