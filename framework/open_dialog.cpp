#include "framework/open_dialog.h"

#include <commdlg.h>

#include <vector>

#include "base/exceptions.h"
#include "framework/modal_scope.h"
#include "files/text_encoding.h"

std::optional<std::string> ChooseFileToOpen(HWND owner) {
    // Room for a name of any length the system allows.
    std::vector<wchar_t> name(32'768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"すべてのファイル (*.*)\0*.*\0";
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    // The current folder stays where it was: names dropped later are resolved as before.
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;
    bool chosen;
    {
        TModalScope modal(owner);
        chosen = ::GetOpenFileNameW(&dialog);
    }
    if (chosen)
        return WideToUtf8(name.data());
    if (const DWORD code = ::CommDlgExtendedError())
        throw Exception("ファイルを選ぶダイアログを開けません (エラー " + std::to_string(code) +
                        ")");
    return std::nullopt;
}
