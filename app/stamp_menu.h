#pragma once
// The stamping area's context menu and what it keeps: the window's undo, the times a drop sets
// and whether a folder's contents go with it (both kept for the user), and times taken from a
// file into the pickers.
#include "framework/forms.h"
#include "framework/popup_menu.h"
#include "stamp/picker.h"
#include "stamp/stamp_options.h"
#include "undo/undo_history.h"

class TStampMenu {
  public:
    // Restores the options kept for the user. history lives as long as the menu.
    TStampMenu(TForm& form, TDateTimePicker& datePicker, TDateTimePicker& timePicker,
               TUndoHistory& history);
    TStampMenu(const TStampMenu&) = delete;
    TStampMenu& operator=(const TStampMenu&) = delete;

    // What a stamp drop is to do.
    const StampOptions& Options() const { return options_; }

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
    TPopupMenu menu_;
};
