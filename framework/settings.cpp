/*
 * Each call opens HKCU\Software\Varrow only for the access it needs and closes it on return. Reads
 * open the key without creating it, so a missing key reads as absent; writes create it. A string
 * is read in two queries: first its size, then its data into a buffer one element longer than that
 * size.
 */
#include "framework/settings.h"

#include <vector>

#include "files/text_encoding.h"

namespace {

constexpr wchar_t kSettingsKey[] = L"Software\\Varrow";

// The key, opened for what the caller needs; closed when it goes.
class SettingsKey {
  public:
    explicit SettingsKey(bool forWriting) {
        const LSTATUS status =
            forWriting
                ? ::RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE,
                                    nullptr, &key_, nullptr)
                : ::RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, &key_);
        // Every caller checks for this null and gives up before using the key.
        if (status != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~SettingsKey() {
        if (key_ != nullptr)
            ::RegCloseKey(key_);
    }
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;
    HKEY Get() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

}  // namespace

std::optional<std::string> ReadSettingString(const wchar_t* name) {
    SettingsKey key(false);
    if (key.Get() == nullptr)
        return std::nullopt;
    DWORD type = 0, bytes = 0;
    // Only REG_SZ is accepted, so a REG_EXPAND_SZ value reads as absent, as does any value over 64
    // KiB.
    if (::RegQueryValueExW(key.Get(), name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        type != REG_SZ || bytes > 64 * 1024) {
        return std::nullopt;
    }
    // For a 10-byte value: 5 characters plus 1, all zero, and bytes becomes 12. If the value grew
    // between the two queries, the second query fails and the value reads as absent.
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                           &bytes) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    // A stored string need not end in a terminator; the extra element gives it one.
    return WideToUtf8(std::wstring(text.data()));
}

std::optional<DWORD> ReadSettingDword(const wchar_t* name) {
    SettingsKey key(false);
    if (key.Get() == nullptr)
        return std::nullopt;
    DWORD type = 0, value = 0, bytes = sizeof value;
    if (::RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                           &bytes) != ERROR_SUCCESS ||
        type != REG_DWORD || bytes != sizeof value) {
        return std::nullopt;
    }
    return value;
}

void WriteSettingString(const wchar_t* name, const std::string& value) {
    SettingsKey key(true);
    if (key.Get() == nullptr)
        return;
    // The stored size counts the terminator: "ab" becomes 3 wide characters, or 6 bytes.
    const std::wstring wide = Utf8ToWide(value);
    ::RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                     static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

void WriteSettingDword(const wchar_t* name, DWORD value) {
    SettingsKey key(true);
    if (key.Get() == nullptr)
        return;
    ::RegSetValueExW(key.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                     sizeof value);
}
