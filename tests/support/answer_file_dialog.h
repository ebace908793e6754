#pragma once
// Answers the next file dialog of this thread as the user does.
#include <windows.h>

#include <string>
#include <vector>

#include "files/text_encoding.h"
#include "tests/support/gui.h"

// What a file dialog showed and what was asked on the way.
struct DialogSeen {
    std::string caption, suggestedName;
    std::vector<std::string> fileTypes;  // its file-type list, as the user sees it
    bool askedToOverwrite = false;
};

// The entries of a combo box.
inline std::vector<std::string> ComboEntries(HWND combo) {
    std::vector<std::string> entries;
    const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring text(static_cast<std::size_t>(::SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)),
                          L'\0');
        ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        entries.push_back(WideToUtf8(text));
    }
    return entries;
}

// Answers the next file dialog as the user does: types name into its name box and presses OK,
// and Yes to its question whether to replace a file.
class AnswerFileDialog {
  public:
    explicit AnswerFileDialog(const std::string& name)
        : watch_([this, name] {
              if (dialog_ == nullptr) {
                  dialog_ = FindThreadDialog();
                  if (dialog_ == nullptr)
                      return false;
                  seen.caption = WindowText(dialog_);
                  seen.suggestedName = WindowText(NameBox());
                  seen.fileTypes = ComboEntries(::GetDlgItem(dialog_, 0x470));  // cmb1
                  ::SetWindowTextW(NameBox(), Utf8ToWide(name).c_str());
                  ::PostMessageW(dialog_, WM_COMMAND, IDOK, 0);
                  return false;
              }
              if (++ticks_ > 200) {  // 10 s: the dialog did not take the name
                  ::PostMessageW(FindThreadDialog(), WM_COMMAND, IDCANCEL, 0);
                  return false;
              }
              if (HWND question = FindThreadDialog(dialog_); question != nullptr) {
                  seen.askedToOverwrite = true;
                  ::PostMessageW(question, WM_COMMAND, IDYES, 0);
                  return false;
              }
              return !::IsWindow(dialog_);
          }) {}
    DialogSeen seen;

  private:
    // The name box: the one text box of the dialog, inside its name combo box.
    HWND NameBox() const {
        struct Search {
            static BOOL CALLBACK Visit(HWND child, LPARAM result) {
                wchar_t name[16] = {};
                ::GetClassNameW(child, name, 16);
                if (::lstrcmpiW(name, L"Edit") != 0 || !::IsWindowVisible(child))
                    return TRUE;
                *reinterpret_cast<HWND*>(result) = child;
                return FALSE;
            }
        };
        HWND found = nullptr;
        ::EnumChildWindows(dialog_, Search::Visit, reinterpret_cast<LPARAM>(&found));
        return found;
    }
    HWND dialog_ = nullptr;
    int ticks_ = 0;
    WhileModal watch_;
};
