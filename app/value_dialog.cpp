#include "app/value_dialog.h"

#include "framework/application.h"

TfrmDigestValue::TfrmDigestValue(TComponent* owner) : TForm(owner) {
    SetCaption("値を入力して照合");
    SetClientSize(360, 96);
    SetBorderStyle(TBorderStyle::Dialog);
    SetPosition(TPosition::ScreenCenter);
    SetFont({L"MS UI Gothic", 12});

    // clang-format off
    //                                      owner parent left, top, width, height  caption
    Prompt = PlaceControl<TLabel>(          this, this, {  8,  10, 344,  12},
                                            "ダイジェストの値 (MD5、SHA-1、SHA-256、SHA-512、CRC32):");
    Value = PlaceControl<TEdit>(            this, this, {  8,  30, 344,  20}, "");
    OkButton = PlaceControl<TButton>(       this, this, {196,  62,  75,  25}, "OK");
    CancelButton = PlaceControl<TButton>(   this, this, {277,  62,  75,  25}, "キャンセル");
    // clang-format on
    OkButton->SetDefault(true);
    SetActiveControl(Value);
    OkButton->OnClick = [this](TObject*) { OkClick(); };
    CancelButton->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
}

void TfrmDigestValue::OkClick() {
    digest_ = ReadPastedDigest(Value->Text());
    if (!digest_) {
        // Typed on purpose, so unlike a clipboard merely watched, a value that is none is told,
        // and the text stays to be corrected.
        Application->ShowMessageBox(
            WindowHandle(),
            "入力した値はダイジェストとして読めません。16 進数で MD5 は 32 桁、SHA-1 は 40 桁、"
            "SHA-256 は 64 桁、SHA-512 は 128 桁、CRC32 は 8 桁の値を 1 つ入力してください。",
            "値を入力して照合", MB_OK | MB_ICONWARNING);
        return;
    }
    SetModalResult(mrOk);
}

std::optional<TPastedDigest> AskDigestValue(TForm& owner) {
    auto* dialog = new TfrmDigestValue(&owner);
    struct ReleaseAfterwards {
        TForm* form;
        ~ReleaseAfterwards() { form->Release(); }
    } release{dialog};
    if (dialog->ShowModal() != mrOk)
        return std::nullopt;
    return dialog->Digest();
}
