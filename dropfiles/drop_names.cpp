/*
 * Reads the names of a drop straight out of its DROPFILES block, wide or narrow, and asks
 * DragQueryFileW for each index only where the block cannot be locked or does not hold its names
 * whole. Each name is copied out before the block is unlocked and reaches DroppedNames as UTF-16,
 * which turns it into UTF-8.
 */
#include "dropfiles/drop_names.h"

#include <shlobj.h>

#include <optional>
#include <string_view>

#include "files/text_encoding.h"

namespace {

// The names of a locked DROPFILES block of size bytes, or none where the block does not hold
// them whole within its size.
std::optional<std::vector<std::wstring>> NamesInBlock(const char* block, std::size_t size) {
    if (size < sizeof(DROPFILES))
        return std::nullopt;
    const auto* header = reinterpret_cast<const DROPFILES*>(block);
    // pFiles is the byte offset of the first name: it must lie past the header and leave at least
    // one byte inside the block.
    if (header->pFiles < sizeof(DROPFILES) || header->pFiles >= size)
        return std::nullopt;
    std::vector<std::wstring> names;
    const char* at = block + header->pFiles;
    const char* const end = block + size;
    if (header->fWide) {
        const std::size_t units = static_cast<std::size_t>(end - at) / sizeof(wchar_t);
        const std::wstring_view all(reinterpret_cast<const wchar_t*>(at), units);
        // Each name ends in a NUL and an empty name ends the list: for a\0bc\0\0 the loop takes a
        // (NUL at 1), then bc (NUL at 4), then finds a NUL at 5 where it starts and returns. A
        // list whose end lies past the block gives none.
        for (std::size_t from = 0;;) {
            const std::size_t nul = all.find(L'\0', from);
            if (nul == std::wstring_view::npos)
                return std::nullopt;
            if (nul == from)
                return names;
            names.emplace_back(all.substr(from, nul - from));
            from = nul + 1;
        }
    }
    const std::string_view all(at, static_cast<std::size_t>(end - at));
    for (std::size_t from = 0;;) {
        const std::size_t nul = all.find('\0', from);
        if (nul == std::string_view::npos)
            return std::nullopt;
        if (nul == from)
            return names;
        const std::string_view name = all.substr(from, nul - from);
        // Measured first, then converted into a string of exactly that length.
        const int length = ::MultiByteToWideChar(CP_ACP, 0, name.data(),
                                                 static_cast<int>(name.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), wide.data(),
                              length);
        names.push_back(std::move(wide));
        from = nul + 1;
    }
}

std::vector<std::wstring> NamesAsTheSystemReadsThem(HDROP drop) {
    std::vector<std::wstring> names;
    // Index 0xFFFFFFFF asks for the number of names; each length leaves out the end NUL, so the
    // buffer takes one more unit and is then cut back.
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
        std::wstring name(length + 1, L'\0');
        ::DragQueryFileW(drop, i, name.data(), length + 1);
        name.resize(length);
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::wstring> WideNames(HDROP drop) {
    const auto memory = reinterpret_cast<HGLOBAL>(drop);
    if (const auto* block = static_cast<const char*>(::GlobalLock(memory))) {
        std::optional<std::vector<std::wstring>> names = NamesInBlock(block, ::GlobalSize(memory));
        ::GlobalUnlock(memory);
        if (names)
            return std::move(*names);
    }
    return NamesAsTheSystemReadsThem(drop);
}

}  // namespace

std::vector<std::string> DroppedNames(HDROP drop) {
    std::vector<std::string> names;
    for (const std::wstring& name : WideNames(drop))
        names.push_back(WideToUtf8(name));
    return names;
}
