/*
 * The form lays out its controls in the constructor and validates in Accept, which sets text_ and
 * mrOk only when check_ finds nothing wrong. PromptForText makes the form on the heap, shows it
 * modally, and releases it through a guard on every return path.
 */
#include "framework/text_prompt.h"

#include <windows.h>

#include "framework/application.h"
#include "framework/edit.h"
#include "framework/message_text.h"

namespace {

class TTextPromptForm : public TForm {
  public:
    TTextPromptForm(TComponent* owner, const std::string& title, const std::string& label,
                    const std::string& initial, TextCheck check, int width)
        : TForm(owner), check_(std::move(check)) {
        SetCaption(title);
        // The height is fixed at 96; only the width comes from the caller.
        SetClientSize(width, 96);
        SetBorderStyle(TBorderStyle::Dialog);
        SetPosition(TPosition::ScreenCenter);
        SetFont({L"MS UI Gothic", 12, false, false, RGB(0, 0, 0)});
        // Both buttons at the right, as a dialog's are.
        const int inner = width - 16;
        // clang-format off
        //                                   owner parent left,          top, width, height  caption
        PlaceControl<TLabel>(                this, this, {8,              10, inner, 12}, label.c_str());
        edit_ = PlaceControl<TEdit>(         this, this, {8,              28, inner, 20}, initial.c_str());
        // With width 280, OK spans 116 to 191 and キャンセル spans 197 to 272, leaving the same 8-pixel
        // margin as the label and box.
        auto* ok = PlaceControl<TButton>(    this, this, {width - 164,    62, 75,    25}, "OK");
        auto* cancel = PlaceControl<TButton>(this, this, {width - 83,     62, 75,    25}, "キャンセル");
        // clang-format on
        ok->SetDefault(true);
        // OK goes through Accept rather than setting a result, so a rejected text keeps the dialog
        // open.
        ok->OnClick = [this](TObject*) { Accept(); };
        cancel->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
        SetCancelButton(cancel);
        SetActiveControl(edit_);
        // The whole text is selected each time the form is shown, so typing replaces the initial
        // value.
        OnShow = [this](TObject*) { edit_->SelectAll(); };
    }

    std::string Text() const { return text_; }

  private:
    void Accept() {
        const std::string text = edit_->Text();
        // Without a check, any text is taken, the empty one included.
        if (const std::string wrong = check_ ? check_(text) : std::string(); !wrong.empty()) {
            Application->ShowMessageBox(WindowHandle(), WithFullStop(wrong), Caption(),
                                        MB_OK | MB_ICONWARNING);
            ::SetFocus(edit_->WindowHandle());
            edit_->SelectAll();
            return;
        }
        // Stored before the modal result, so Text() holds it once ShowModal returns mrOk.
        text_ = text;
        SetModalResult(mrOk);
    }

    TextCheck check_;
    TEdit* edit_ = nullptr;
    std::string text_;
};

}  // namespace

std::optional<std::string> PromptForText(TComponent* owner, const std::string& title,
                                         const std::string& label, const std::string& initial,
                                         const TextCheck& check, int width) {
    auto* form = new TTextPromptForm(owner, title, label, initial, check, width);
    // The return value is copied from form->Text() before local destructors run, so Release comes
    // after the text is read.
    struct ReleaseAfterwards {
        TForm* form;
        ~ReleaseAfterwards() { form->Release(); }
    } release{form};
    if (form->ShowModal() != mrOk)
        return std::nullopt;
    return form->Text();
}
