#pragma once
// The main window: the stamp panel above, the digest panel below, the version link.
#include <memory>

#include "app/digest_list.h"
#include "app/drop_choices.h"
#include "app/stamp_menu.h"
#include "dropfiles/NewCtrls.h"
#include "framework/forms.h"
#include "framework/memo.h"
#include "stamp/picker_control.h"
#include "stamp/presets.h"
#include "undo/undo_history.h"

class TfrmVarrow : public TForm {
  public:
    explicit TfrmVarrow(TComponent* owner);

    TFileDrop* FileDrop1;
    TLabel* Label5;
    TPanel* Panel1;
    TLabel* Label1;
    TDateTimePickerControl* DateTimePicker1;
    TDateTimePickerControl* DateTimePicker2;
    TButton* Button1;
    TButton* Button2;
    // Stands in the pickers' place while the times come from elsewhere (日時の決め方).
    TLabel* SourceLabel;
    TPanel* Panel2;
    TLabel* Label2;
    TMemo* memMD5Digest;
    TFileDrop* FileDrop2;

    void FileDrop1FileDrop(TObject* Sender, int Num, TStrings& Files, int X, int Y);
    void FormCreate(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Label5Click(TObject* Sender);
    void FileDrop2FileDrop(TObject* Sender, int Num, TStrings& Files, int X, int Y);
    void ShowStampSource();

    // The clock the presets read; tests put their own in its place.
    LocalClock* Clock;
    // The drop choices both areas' menus offer.
    DropChoices Choices;
    // What Ctrl+Z and the menus' 元に戻す take back: stamp drops and clears of the list.
    TUndoHistory UndoHistory;
    // The stamping area's menu, with the options of stamp drops.
    std::unique_ptr<TStampMenu> StampMenu;
    // What the lower panel has listed.
    std::unique_ptr<TDigestList> DigestList;
};
