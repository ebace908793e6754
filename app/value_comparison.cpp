#include "app/value_comparison.h"

#include <memory>

#include "base/exceptions.h"
#include "app/value_dialog.h"
#include "checksum/pasted_digest.h"
#include "framework/busy_drop.h"
#include "framework/clipboard.h"

namespace {

// Twice the limit of the UTF-8 text: UTF-16 of the same text takes at most that.
constexpr std::size_t kMaxClipboardBytes = 2 * kMaxPastedDigestBytes;

// Whether one of this program's own windows put the clipboard's content there: a copy out of
// the list is no value the user brought to it.
bool CopiedHere() {
    DWORD process = 0;
    if (HWND owner = ::GetClipboardOwner())
        ::GetWindowThreadProcessId(owner, &process);
    return process == ::GetCurrentProcessId();
}

std::optional<TPastedDigest> ClipboardDigest(HWND owner) {
    const std::optional<std::string> text = ClipboardText(owner, kMaxClipboardBytes);
    return text ? ReadPastedDigest(*text) : std::nullopt;
}

}  // namespace

void AttachClipboardComparison(TForm& form, TDigestList& list, const DropChoices& choices) {
    list.ClipboardValue = [&form, &choices]() -> std::optional<TPastedDigest> {
        if (!choices.compareClipboard || CopiedHere())
            return std::nullopt;
        return ClipboardDigest(form.WindowHandle());
    };
    // A change while the window is inactive or busy is read at its next turn.
    auto waiting = std::make_shared<bool>(false);
    const auto compare = [&form, &list, waiting] {
        if (form.Working() || ::GetForegroundWindow() != form.WindowHandle()) {
            *waiting = true;
            return;
        }
        *waiting = false;
        if (std::optional<TPastedDigest> digest = list.ClipboardValue()) {
            TBusyDrop busy(form);
            list.CompareWith({std::move(*digest), TValueSource::Clipboard}, busy);
        }
    };
    // In a turn of its own: the comparison may read files, with progress, which no activation
    // or notification should wait for.
    form.OnClipboardUpdate = [&form, compare](TObject*) { form.PostAction(compare); };
    form.OnActivate = [&form, compare, waiting](TObject*) {
        if (*waiting)
            form.PostAction(compare);
    };
    form.WatchClipboard();
}

TMenuItem PastedValueItem(TForm& form, TDigestList& list) {
    return MenuCommand("貼り付けた値と照合(&V)", Ctrl('V'), [&form, &list] {
        // Asked for, so a value that is none is told, unlike a clipboard merely watched.
        const std::optional<TPastedDigest> digest = ClipboardDigest(form.WindowHandle());
        if (!digest) {
            throw Exception(
                std::string("クリップボードの内容はダイジェストの値として読めません。") +
                kPastedDigestForm + "コピーしてください");
        }
        TBusyDrop busy(form);
        list.CompareWith({*digest, TValueSource::Pasted}, busy);
    });
}

TMenuItem TypedValueItem(TForm& form, TDigestList& list) {
    return MenuCommand("値を入力して照合...", CtrlShift('V'), [&form, &list] {
        if (const std::optional<TPastedDigest> digest = AskDigestValue(form)) {
            TBusyDrop busy(form);
            list.CompareWith({*digest, TValueSource::Typed}, busy);
        }
    });
}

TMenuItem CompareClipboardItem(DropChoices& choices) {
    return DropChoiceItem("クリップボードの値と照合する", choices, &DropChoices::compareClipboard);
}
