/*
 * Fills an OPENFILENAMEW from the options and runs the system's Open or Save dialog inside a modal
 * scope, converting names from UTF-8 to UTF-16 on the way in and back on the way out. A cancel
 * gives no name, while a failure of the dialog, told apart from a cancel by CommDlgExtendedError,
 * raises Exception.
 */
#include "framework/file_dialogs.h"

#include <commdlg.h>

#include "base/exceptions.h"
#include "framework/modal_scope.h"
#include "files/text_encoding.h"

namespace {

// The longest name the dialogs give back; the extended-length form's limit.
constexpr DWORD kNameCapacity = 32768;

std::wstring WideName(const std::string& name) {
    // A name NameToWide cannot convert falls back to a plain UTF-8 conversion.
    return NameToWide(name).value_or(Utf8ToWide(name));
}

// "description\0patterns\0...\0\0".
std::wstring FilterText(const std::vector<TFileFilter>& filters) {
    std::wstring text;
    for (const TFileFilter& filter : filters) {
        text += Utf8ToWide(filter.description) + L'\0';
        text += Utf8ToWide(filter.patterns) + L'\0';
    }
    // With the null c_str adds, this extra null ends the list in two nulls, as the dialog expects,
    // even when there are no filters.
    return text + L'\0';
}

std::optional<std::string> AskFileName(HWND owner, const TFileDialogOptions& options, bool save) {
    const std::wstring filter = FilterText(options.filters);
    const std::wstring folder = WideName(options.folder);
    const std::wstring extension = Utf8ToWide(options.defaultExtension);
    const std::wstring title = Utf8ToWide(options.title);
    std::wstring name = WideName(options.fileName);
    // The dialog writes the chosen name into this buffer; padding it to kNameCapacity makes it as
    // large as nMaxFile says, with the suggested name at its front.
    name.resize(kNameCapacity, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = kNameCapacity;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    // The program's own folder stays its own: OFN_NOCHANGEDIR.
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    BOOL chosen;
    {
        // The dialog disables its owner itself; the scope disables the rest of the program.
        TModalScope modal(owner);
        chosen = save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
    }
    if (!chosen) {
        // Zero means the user cancelled, and any other code means the dialog failed.
        if (const DWORD error = ::CommDlgExtendedError(); error != 0)
            throw Exception("ファイルのダイアログを表示できません (エラー " +
                            std::to_string(error) + ")");
        return std::nullopt;
    }
    // Cuts at the first null, since the rest of the buffer is padding.
    name.resize(name.find(L'\0'));
    return WideToUtf8(name);
}

}  // namespace

std::optional<std::string> AskFileNameToSave(HWND owner, const TFileDialogOptions& options) {
    return AskFileName(owner, options, true);
}

std::optional<std::string> AskFileNameToOpen(HWND owner, const TFileDialogOptions& options) {
    return AskFileName(owner, options, false);
}
