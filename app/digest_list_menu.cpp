/*
 * Builds the digest list's context menu from a table of items whose actions and enabled states are
 * lambdas holding references to the form, text box, list, choices and undo history, so all of
 * these must outlive the menu. AttachDigestListMenu wraps the table in one shared popup, binds its
 * shortcuts to the form and opens it from the text box's context-menu event. Saving and verifying
 * go through the file dialogs first. Verifying a named file reads the whole checklist before the
 * busy state starts and before anything reaches the list.
 */
#include "app/digest_list_menu.h"

#include <memory>

#include "app/send_to.h"
#include "app/value_comparison.h"
#include "checksum/checksum_file.h"
#include "checksum/checksum_file_patterns.h"
#include "checksum/checksum_writer.h"
#include "framework/busy_drop.h"
#include "framework/clipboard.h"
#include "framework/file_dialogs.h"
#include "framework/popup_menu.h"
#include "undo/list_clear_undo.h"
#include "undo/undo_menu.h"

namespace {

// The patterns appear twice: once in the caption the dialog shows and once as the filter it
// applies.
const TFileFilter kChecksumFiles{"チェックサム ファイル (" + ChecksumFilePatterns() + ")",
                                 ChecksumFilePatterns()};
const TFileFilter kAllFiles{"すべてのファイル (*.*)", "*.*"};

// Everything before the last backslash or slash, so "C:\a\b.iso" gives "C:\a". A bare name gives
// an empty folder, which leaves the dialog's starting place open.
std::string FolderOf(const std::string& name) {
    const std::size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

// Takes the text after the last dot as the default extension, so "files.sha256" gives "sha256". A
// name with no dot gives an empty one.
std::string ExtensionOf(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// With no entries, which includes a list holding only verification lines, there is nothing to
// write and no dialog opens.
void SaveChecksums(TForm& form, const TDigestList& list) {
    const std::vector<TChecksumEntry>& entries = list.Entries();
    if (entries.empty())
        return;
    const std::string suggested = SuggestedChecksumFileName(entries);
    // The dialog starts in the first entry's folder, with the name SuggestedChecksumFileName makes
    // from the entries and that name's own extension as the default.
    const std::optional<std::string> name =
        AskFileNameToSave(form.WindowHandle(), {{kChecksumFiles, kAllFiles},
                                                FolderOf(entries.front().name),
                                                suggested,
                                                ExtensionOf(suggested),
                                                "チェックサム ファイルに保存"});
    // A cancelled dialog gives no name, and nothing is written.
    if (name)
        SaveChecksumFile(*name, entries);
}

// The dialog opens with no starting folder, name or default extension. Cancelling it verifies
// nothing.
void VerifyChecksumFile(TForm& form, TDigestList& list) {
    const std::optional<std::string> name =
        AskFileNameToOpen(form.WindowHandle(),
                          {{kChecksumFiles, kAllFiles}, "", "", "", "チェックサム ファイルを検証"});
    if (name)
        VerifyNamedChecksumFile(form, list, *name);
}

// A digit of the name where one is free (the others are taken by the items above or by the
// algorithms before): MD5, SHA-1 and SHA-256 by their digits, SHA-512 by its H, CRC32 by its R.
const char* AlgorithmAccessKey(TDigestAlgorithm algorithm) {
    switch (algorithm) {
        case TDigestAlgorithm::Md5:
            return "(&5)";
        case TDigestAlgorithm::Sha1:
            return "(&1)";
        case TDigestAlgorithm::Sha256:
            return "(&2)";
        case TDigestAlgorithm::Sha512:
            return "(&H)";
        case TDigestAlgorithm::Crc32:
            return "(&R)";
    }
    // Reached only by a value that no case names, which then gets no access key.
    return "";
}

// Flips on whether the first shortcut exists. An Exception raised while adding or removing leaves
// this function unhandled.
void ToggleSendTo() {
    if (InSendToMenu())
        RemoveFromSendToMenu();
    else
        AddToSendToMenu();
}

std::vector<TMenuItem> MenuTable(TForm& form, TMemo& memo, TDigestList& list,
                                 DropChoices& choices, TUndoHistory& history) {
    // Any line counts, verification lines too, whereas hasEntries needs real entries. So copying
    // and saving checksums stay disabled after a verification alone, while clearing and selecting
    // stay enabled.
    const auto listed = [&list] { return !list.Empty(); };
    const auto hasEntries = [&list] { return !list.Entries().empty(); };
    // Each digest row is a radio item, checked while the list's current choice equals its own, so
    // exactly the stored choice shows as marked.
    const auto choice = [&list](const std::string& caption, TDigestChoice c) {
        return MenuRadio(
            caption, [&list, c] { list.SetChoice(c); }, [&list, c] { return list.Choice() == c; });
    };
    // The caption joins the display name and the key, for example the MD5 name followed by "(&5)".
    const auto algorithm = [&choice](TDigestAlgorithm a) {
        return choice(std::string(AlgorithmDisplayName(a)) + AlgorithmAccessKey(a), a);
    };
    return {
        UndoMenuItem(history),
        MenuSeparator(),
        MenuCommand(
            "コピー(&C)", Ctrl('C'), [&memo] { memo.CopySelection(); },
            [&memo] { return memo.HasSelection(); }),
        MenuCommand(
            "すべて選択(&A)", Ctrl('A'),
            [&memo] {
                // Selects every line, both entries and verification lines.
                memo.SelectAll();
                ::SetFocus(memo.WindowHandle());  // where the selection shows
            },
            listed),
        MenuSeparator(),
        MenuCommand(
            "チェックサムをコピー(&M)", CtrlShift('C'),
            [&form, &list] {
                // Only entries go to the clipboard, never the verification lines around them.
                SetClipboardText(form.WindowHandle(), ChecksumClipboardText(list.Entries()));
            },
            hasEntries),
        MenuCommand(
            "チェックサムファイルに保存(&S)...", Ctrl('S'),
            [&form, &list] { SaveChecksums(form, list); }, hasEntries),
        MenuCommand("チェックサムファイルを検証(&O)...", Ctrl('O'),
                    [&form, &list] { VerifyChecksumFile(form, list); }),
        PastedValueItem(form, list),
        TypedValueItem(form, list),
        MenuCommand(
            "一覧を消去(&L)", {}, [&list, &history] { ClearUndoably(history, list); }, listed),
        MenuSeparator(),
        DropChoiceItem("フォルダーの中のファイルも計算(&F)", choices,
                       &DropChoices::digestFolderContents),
        GoOnPastFailuresItem(choices),
        CompareClipboardItem(choices),
        MenuCheck("[送る] メニューに表示(&T)", ToggleSendTo, InSendToMenu),
        MenuSeparator(),
        algorithm(TDigestAlgorithm::Md5),
        algorithm(TDigestAlgorithm::Sha1),
        algorithm(TDigestAlgorithm::Sha256),
        algorithm(TDigestAlgorithm::Sha512),
        algorithm(TDigestAlgorithm::Crc32),
        // W for "whole": A, the usual key of "all", is すべて選択's.
        choice("すべて(&W)", TDigestChoice::Every()),
    };
}

}  // namespace

void VerifyNamedChecksumFile(TForm& form, TDigestList& list, const std::string& name) {
    // A file refused as a whole is told before anything is listed.
    const TChecklist checklist = ReadChecklistFile(name);
    // The busy state lasts only as long as the verification, and is made only once the checklist
    // has been read.
    TBusyDrop busy(form);
    list.Verify(name, checklist, busy);
}

void AttachDigestListMenu(TForm& form, TMemo& memo, TDigestList& list, DropChoices& choices,
                          TUndoHistory& history) {
    // Shared, so the context-menu handler's copy keeps the popup alive for as long as the handler
    // is held.
    auto menu = std::make_shared<TPopupMenu>(MenuTable(form, memo, list, choices, history));
    // Registered on the form rather than the text box, which lets the shortcuts fire from any
    // control.
    menu->AddShortcutsTo(form.Shortcuts);
    // Opens at the point the event gives, for a right-click or the keyboard alike.
    memo.OnContextMenu = [menu, &form](TWinControl*, POINT at) {
        menu->Popup(form.WindowHandle(), at);
    };
}
