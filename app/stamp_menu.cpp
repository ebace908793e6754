#include "app/stamp_menu.h"

#include "framework/open_dialog.h"
#include "stamp/file_moment.h"
#include "stamp/stamp_settings.h"
#include "undo/undo_menu.h"

TStampMenu::TStampMenu(TForm& form, TDateTimePicker& datePicker, TDateTimePicker& timePicker,
                       DropChoices& choices, TUndoHistory& history)
    : form_(form),
      datePicker_(datePicker),
      timePicker_(timePicker),
      options_(LoadStampOptions()),
      choices_(choices) {
    const auto timeItem = [this](const char* caption, bool StampTimes::*time) {
        return MenuCheck(
            caption, [this, time] { ToggleTime(time); },
            [this, time] { return options_.times.*time; },
            // The last chosen time stays: a drop that sets nothing would only seem to work.
            [this, time] { return !IsOnlyChosenTime(time); });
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
        MenuCommand("ファイルの日時を読み込む(&F)...", {}, [this] { ReadTimesFromFile(); }),
    });
    // clang-format on
}

bool TStampMenu::IsOnlyChosenTime(bool StampTimes::*time) const {
    return options_.times.*time && options_.times.Count() == 1;
}

void TStampMenu::ToggleTime(bool StampTimes::*time) {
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
    const std::optional<std::string> name = ChooseFileToOpen(form_.WindowHandle());
    if (!name)
        return;
    // As it is, also outside the years a stamp can set: the next drop refuses such a moment
    // with its own message, and the user sees the file's date meanwhile.
    const Moment written = LastWriteMomentOf(*name);
    datePicker_.Replace(written);
    timePicker_.Replace(written);
}
