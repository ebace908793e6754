/*
 * Finds the user's Send To folder through the shell's known folders and names two shortcuts in it.
 * Adding creates them through IShellLinkW, saved by IPersistFile; removing deletes them. Each
 * failure is turned into an EFileError that names the shortcut.
 */
#include "app/send_to.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "files/file_names.h"
#include "files/text_encoding.h"
#include "framework/com_objects.h"
#include "base/exceptions.h"
#include "files/system_error.h"

namespace {

constexpr wchar_t kShortcutName[] = L"Varrow.lnk";
// The second item, which starts the program verifying the checksum files sent to it.
constexpr wchar_t kVerifyShortcutName[] = L"Varrow で検証.lnk";

// The user's Send To folder, made first when create and it is missing; empty when there is
// none.
std::wstring SendToFolder(bool create) {
    // The shell may set path even on failure, so it is freed in every case. Freeing a null pointer
    // does nothing.
    wchar_t* path = nullptr;
    const DWORD flags = create ? static_cast<DWORD>(KF_FLAG_CREATE) : 0;
    const HRESULT result = ::SHGetKnownFolderPath(FOLDERID_SendTo, flags, nullptr, &path);
    std::wstring folder = SUCCEEDED(result) && path != nullptr ? path : L"";
    ::CoTaskMemFree(path);
    return folder;
}

// An empty folder stays empty, which callers read as having no Send To folder.
std::wstring ShortcutIn(const std::wstring& folder, const wchar_t* name = kShortcutName) {
    return folder.empty() ? folder : folder + L"\\" + name;
}

// For example, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED) is brought back to code 5, while an HRESULT
// from any other facility is passed on whole.
[[noreturn]] void RaiseShortcutError(const std::wstring& shortcut, HRESULT code,
                                     const char* ending) {
    // A Win32 error wrapped as an HRESULT has the system's words under its own code.
    const DWORD system =
        HRESULT_FACILITY(code) == FACILITY_WIN32 ? HRESULT_CODE(code) : static_cast<DWORD>(code);
    throw EFileError(FileErrorMessage(WideToUtf8(shortcut), system, ending), system);
}

// A shortcut to the running program, started with arguments before the names sent.
void AddShortcut(const std::wstring& shortcut, const wchar_t* arguments,
                 const wchar_t* description) {
    const std::optional<std::wstring> program = NameToWide(OwnProgramPath());
    // Keeps COM initialised across the creation and saving below.
    TComScope com;
    UniqueComPtr<IShellLinkW> link;
    // Each step runs only when every earlier one succeeded, so the reported code is that of the
    // first step that failed.
    HRESULT result = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IShellLinkW, link.Out());
    if (SUCCEEDED(result))
        result = link->SetPath(program.value_or(L"").c_str());
    if (SUCCEEDED(result))
        result = link->SetArguments(arguments);
    if (SUCCEEDED(result))
        result = link->SetDescription(description);
    UniqueComPtr<IPersistFile> file;
    if (SUCCEEDED(result))
        result = link->QueryInterface(IID_IPersistFile, file.Out());
    if (SUCCEEDED(result))
        result = file->Save(shortcut.c_str(), TRUE);
    if (FAILED(result))
        RaiseShortcutError(shortcut, result, "を作成できません");
}

// An empty name means there is no Send To folder, so there is nothing to remove.
void RemoveShortcut(const std::wstring& shortcut) {
    if (shortcut.empty() || ::DeleteFileW(OpenablePath(shortcut).c_str()))
        return;
    const DWORD code = ::GetLastError();
    // A shortcut or folder that is already gone counts as removed, so removing twice raises
    // nothing.
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND)
        RaiseShortcutError(shortcut, HRESULT_FROM_WIN32(code), "を削除できません");
}

}  // namespace

std::string SendToVerifyShortcutPath() {
    return WideToUtf8(ShortcutIn(SendToFolder(false), kVerifyShortcutName));
}

std::string SendToShortcutPath() {
    return WideToUtf8(ShortcutIn(SendToFolder(false)));
}

// Checks only the first shortcut. A folder bearing its name does not count.
bool InSendToMenu() {
    const std::wstring shortcut = ShortcutIn(SendToFolder(false));
    if (shortcut.empty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(OpenablePath(shortcut).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void AddToSendToMenu() {
    // Creates the Send To folder if it is missing. Only when the shell gives no folder at all does
    // this raise.
    const std::wstring folder = SendToFolder(true);
    if (folder.empty())
        throw Exception("「送る」のフォルダーが見つかりません");
    // The first shortcut passes no arguments and the second passes /verify. If the second fails,
    // the first stays in place.
    AddShortcut(ShortcutIn(folder), L"", L"Varrow でダイジェストを計算します");
    AddShortcut(ShortcutIn(folder, kVerifyShortcutName), L"/verify",
                L"Varrow でチェックサム ファイルを検証します");
}

void RemoveFromSendToMenu() {
    // Never creates the folder. When there is none, both removals do nothing.
    const std::wstring folder = SendToFolder(false);
    RemoveShortcut(ShortcutIn(folder));
    RemoveShortcut(ShortcutIn(folder, kVerifyShortcutName));
}
