/*
 * Copies text to and from the system clipboard as Unicode text. SetClipboardText converts the text
 * to UTF-16, fills movable global memory with it, then opens the clipboard and hands the memory
 * over. ClipboardText opens it, checks the size before converting anything, and reads up to the
 * first NUL. Both open it through OpenClipboardSoon, which tries 20 times 10 ms apart, about 0.2 s
 * in all, before giving up.
 */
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
    // Where NameToWide gives a value, its unit-for-unit conversion is used; otherwise the UTF-8
    // conversion is.
    const std::wstring wide = NameToWide(text).value_or(Utf8ToWide(text));
    // The size counts the terminating NUL: "ab" takes 3 units, 6 bytes.
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr)
        RaiseClipboardError(::GetLastError());
    std::memcpy(::GlobalLock(memory), wide.c_str(), bytes);
    ::GlobalUnlock(memory);
    if (!OpenClipboardSoon(owner)) {
        // Until SetClipboardData takes it, the memory is ours to free; the error code is read
        // first so that GlobalFree cannot overwrite it.
        const DWORD code = ::GetLastError();
        ::GlobalFree(memory);
        RaiseClipboardError(code);
    }
    ::EmptyClipboard();
    // Once set, the memory is the clipboard's.
    const bool set = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    // Read before CloseClipboard, which could set a code of its own.
    const DWORD code = ::GetLastError();
    ::CloseClipboard();
    if (!set) {
        ::GlobalFree(memory);
        RaiseClipboardError(code);
    }
}

std::optional<std::string> ClipboardText(HWND owner, std::size_t maxBytes) {
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboardSoon(owner))
        return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE memory = ::GetClipboardData(CF_UNICODETEXT)) {
        const std::size_t bytes = ::GlobalSize(memory);
        // The size compared is that of the UTF-16 block, so a text over the limit is never
        // converted.
        if (bytes <= maxBytes) {
            if (const auto* units = static_cast<const wchar_t*>(::GlobalLock(memory))) {
                // The text ends at its NUL, or at the memory's end where another program wrote
                // none.
                std::size_t length = 0;
                // A 10-byte block without a NUL yields at most 5 units.
                while (length < bytes / sizeof(wchar_t) && units[length] != L'\0')
                    ++length;
                text = WideToUtf8(std::wstring_view(units, length));
                ::GlobalUnlock(memory);
            }
        }
    }
    ::CloseClipboard();
    return text;
}
