#pragma once
// The stamping area's context menu and what it keeps: the record of the last stamp drop for
// undo, the times a drop sets and whether a folder's contents go with it (both kept for the
// user), and times taken from a file into the pickers.
#include "app/drop_choices.h"
#include "framework/forms.h"
#include "framework/popup_menu.h"
#include "stamp/picker.h"
#include "stamp/stamp_options.h"
#include "stamp/stamp_record.h"

class TStampMenu {
  public:
    // Restores the options kept for the user. choices, which both areas' menus share, lives as
    // long as the menu.
    TStampMenu(TForm& form, TDateTimePicker& datePicker, TDateTimePicker& timePicker,
               DropChoices& choices);
    TStampMenu(const TStampMenu&) = delete;
    TStampMenu& operator=(const TStampMenu&) = delete;

    // What a stamp drop is to do, and where it records what it changes.
    StampOptions Options() const {
        StampOptions options = options_;
        options.goOnPastFailures = choices_.goOnPastFailures;
        return options;
    }
    TStampRecord& Record() { return record_; }

    void Popup(POINT screen) const { menu_.Popup(form_.WindowHandle(), screen); }
    void AddShortcutsTo(TShortcutList& shortcuts) const { menu_.AddShortcutsTo(shortcuts); }

  private:
    void Undo();
    void ToggleTime(bool StampTimes::*time);
    void ToggleFolderContents();
    void ReadTimesFromFile();
    bool IsOnlyChosenTime(bool StampTimes::*time) const;

    TForm& form_;
    TDateTimePicker& datePicker_;
    TDateTimePicker& timePicker_;
    StampOptions options_;
    DropChoices& choices_;
    TStampRecord record_;
    TPopupMenu menu_;
};
