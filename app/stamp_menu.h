#pragma once
// The stamping area's context menu and what it keeps: the window's undo, the times a drop sets
// and whether a folder's contents go with it (both kept for the user), and times taken from a
// file into the pickers.
#include "app/drop_choices.h"
#include "framework/forms.h"
#include "framework/popup_menu.h"
#include "stamp/picker.h"
#include "stamp/stamp_options.h"
#include "undo/undo_history.h"

class TStampMenu {
  public:
    // Restores the options kept for the user. choices, which both areas' menus share, and history
    // live as long as the menu.
    TStampMenu(TForm& form, TDateTimePicker& datePicker, TDateTimePicker& timePicker,
               DropChoices& choices, TUndoHistory& history);
    TStampMenu(const TStampMenu&) = delete;
    TStampMenu& operator=(const TStampMenu&) = delete;

    // What a stamp drop is to do.
    StampOptions Options() const {
        StampOptions options = options_;
        options.goOnPastFailures = choices_.goOnPastFailures;
        return options;
    }

    void Popup(POINT screen) const { menu_.Popup(form_.WindowHandle(), screen); }
    void AddShortcutsTo(TShortcutList& shortcuts) const { menu_.AddShortcutsTo(shortcuts); }

  private:
    void ToggleTime(bool StampTimes::*time);
    void ToggleFolderContents();
    void ReadTimesFromFile();
    bool IsOnlyChosenTime(bool StampTimes::*time) const;

    TForm& form_;
    TDateTimePicker& datePicker_;
    TDateTimePicker& timePicker_;
    StampOptions options_;
    DropChoices& choices_;
    TPopupMenu menu_;
};
