#pragma once
// The stamping area's context menu and what it keeps: the window's undo, the times a drop sets,
// whether a folder's contents go with it and where the times come from (日時の決め方), all kept
// for the user, and times taken from a file into the pickers.
#include <functional>

#include "app/drop_choices.h"
#include "framework/forms.h"
#include "framework/popup_menu.h"
#include "stamp/picker.h"
#include "stamp/stamp_options.h"
#include "stamp/stamp_source.h"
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
    // Where a stamp drop takes the times from.
    const TStampSource& Source() const { return source_; }
    // Told whenever the source changes, so that the window shows it in the pickers' place.
    std::function<void()> OnSourceChange;

    void Popup(POINT screen) const { menu_.Popup(form_.WindowHandle(), screen); }
    void AddShortcutsTo(TShortcutList& shortcuts) const { menu_.AddShortcutsTo(shortcuts); }

  private:
    void ToggleTime(bool StampTimes::*time);
    void ToggleFolderContents();
    void ReadTimesFromFile();
    void ChooseSource(TStampSourceKind kind);
    void ChooseShift();
    void ChooseReferenceFile();
    void ToggleSourceOption(bool TStampSource::*option);
    void SaveSource();
    bool IsOnlyChosenTime(bool StampTimes::*time) const;

    TForm& form_;
    TDateTimePicker& datePicker_;
    TDateTimePicker& timePicker_;
    StampOptions options_;
    TStampSource source_;
    DropChoices& choices_;
    TPopupMenu menu_;
};
