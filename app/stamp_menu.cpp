/*
 * Restores the stored stamp options and time source, then builds the popup whose rows call the
 * private members below. Each change to options or source is stored as soon as it is made. Every
 * change of source passes through SaveSource, which also tells OnSourceChange. Reading times from
 * a file touches only the two pickers.
 */
#include "app/stamp_menu.h"

#include "framework/open_dialog.h"
#include "framework/text_prompt.h"
#include "stamp/file_moment.h"
#include "stamp/stamp_settings.h"
#include "undo/undo_menu.h"

TStampMenu::TStampMenu(TForm& form, TDateTimePicker& datePicker, TDateTimePicker& timePicker,
                       DropChoices& choices, TUndoHistory& history)
    : form_(form),
      datePicker_(datePicker),
      timePicker_(timePicker),
      options_(LoadStampOptions()),
      source_(LoadStampSource()),
      choices_(choices) {
    // The fourth lambda enables the row. It is false for the one time that alone is still chosen,
    // so at least one time always remains set.
    const auto timeItem = [this](const char* caption, bool StampTimes::*time) {
        return MenuCheck(
            caption, [this, time] { ToggleTime(time); },
            [this, time] { return options_.times.*time; },
            // The last chosen time stays: a drop that sets nothing would only seem to work.
            [this, time] { return !IsOnlyChosenTime(time); });
    };
    // choose replaces the plain switch of kind for rows that must ask for something first. The
    // radio stays checked by kind either way.
    const auto sourceItem = [this](const char* caption, TStampSourceKind kind,
                                   std::function<void()> choose = nullptr) {
        return MenuRadio(
            caption, choose ? std::move(choose) : [this, kind] { ChooseSource(kind); },
            [this, kind] { return source_.kind == kind; });
    };
    const auto optionItem = [this](const char* caption, bool TStampSource::*option) {
        return MenuCheck(
            caption, [this, option] { ToggleSourceOption(option); },
            [this, option] { return source_.*option; });
    };
    // clang-format off
    menu_ = TPopupMenu({
        UndoMenuItem(history),
        MenuSeparator(),
        timeItem("作成日時(&C)", &StampTimes::creation),
        timeItem("更新日時(&W)", &StampTimes::lastWrite),
        timeItem("アクセス日時(&A)", &StampTimes::lastAccess),
        MenuCheck("フォルダーの中も変更(&R)", [this] { ToggleFolderContents(); },
                  [this] { return options_.folderContents; }),
        GoOnPastFailuresItem(choices_),
        MenuSeparator(),
        MenuSubmenu("日時の決め方(&D)", {
            sourceItem("ピッカーの日時(&P)", TStampSourceKind::Pickers),
            sourceItem("ずらす(&S)...", TStampSourceKind::Shift, [this] { ChooseShift(); }),
            sourceItem("撮影日時 (Exif)(&E)", TStampSourceKind::PhotoTaken),
            sourceItem("ファイル名の日付(&N)", TStampSourceKind::NameDate),
            sourceItem("別のファイルと同じ日時(&L)...", TStampSourceKind::ReferenceFile,
                       [this] { ChooseReferenceFile(); }),
            MenuSeparator(),
            optionItem("撮影日時とファイル名の日付もずらす(&O)", &TStampSource::offsetDated),
            optionItem("秒まで正確に(&X)", &TStampSource::exactSeconds),
        }),
        MenuCommand("ファイルの日時を読み込む(&F)...", {}, [this] { ReadTimesFromFile(); }),
    });
    // clang-format on
}

// True only when this time is set and is the single one set. With only lastWrite set, this is true
// for lastWrite and false for creation.
bool TStampMenu::IsOnlyChosenTime(bool StampTimes::*time) const {
    return options_.times.*time && options_.times.Count() == 1;
}

void TStampMenu::ToggleTime(bool StampTimes::*time) {
    // Refuses here as well as through the disabled row, so no call can clear the last chosen time.
    if (IsOnlyChosenTime(time))
        return;
    options_.times.*time = !(options_.times.*time);
    SaveStampOptions(options_);
}

void TStampMenu::ToggleFolderContents() {
    options_.folderContents = !options_.folderContents;
    SaveStampOptions(options_);
}

void TStampMenu::ReadTimesFromFile() {
    // A cancelled dialog leaves the pickers as they were.
    const std::optional<std::string> name = ChooseFileToOpen(form_.WindowHandle());
    if (!name)
        return;
    // As it is, also outside the years a stamp can set: the next drop refuses such a moment
    // with its own message, and the user sees the file's date meanwhile.
    const Moment written = LastWriteMomentOf(*name);
    // Both pickers get the same moment: one shows its date and the other its time.
    datePicker_.Replace(written);
    timePicker_.Replace(written);
}

void TStampMenu::SaveSource() {
    SaveStampSource(source_);
    // Saves the source before telling the window. OnSourceChange may be left empty.
    if (OnSourceChange)
        OnSourceChange();
}

void TStampMenu::ChooseSource(TStampSourceKind kind) {
    source_.kind = kind;
    SaveSource();
}

void TStampMenu::ToggleSourceOption(bool TStampSource::*option) {
    source_.*option = !(source_.*option);
    SaveSource();
}

void TStampMenu::ChooseShift() {
    // The prompt starts with the current offset, and its check returns an empty string for text
    // that parses or the parse error's message otherwise.
    const std::optional<std::string> typed = PromptForText(
        &form_, "ずらす", "ずらす時間 (+1 02:30:00 で 1 日と 2 時間半あと、-0:52 で 52 分前):",
        TimeOffsetText(source_.offset), [](const std::string& text) -> std::string {
            try {
                ParseTimeOffset(text);
                return {};
            } catch (const ETimeOffsetError& e) {
                return e.Message();
            }
        });
    // On cancel, the source stays as it was, kind included, so picking the shift row and then
    // cancelling keeps the earlier way of setting times.
    if (!typed)
        return;
    // Parsed again for its value, and the kind changes to shift only after the offset is set.
    source_.offset = ParseTimeOffset(*typed);
    source_.kind = TStampSourceKind::Shift;
    SaveSource();
}

void TStampMenu::ChooseReferenceFile() {
    const std::optional<std::string> name = ChooseFileToOpen(form_.WindowHandle());
    // Cancelling here also keeps the earlier source and kind.
    if (!name)
        return;
    // Stored as the dialog gave it, and it becomes the source at once.
    source_.referenceFile = *name;
    source_.kind = TStampSourceKind::ReferenceFile;
    SaveSource();
}
