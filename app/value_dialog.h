#pragma once
// The small dialog in which the user types or pastes a digest to hold against the list.
#include <optional>

#include "checksum/pasted_digest.h"
#include "framework/forms.h"

class TfrmDigestValue : public TForm {
  public:
    explicit TfrmDigestValue(TComponent* owner);

    TLabel* Prompt;
    TEdit* Value;
    TButton* OkButton;
    TButton* CancelButton;

    // The value taken by OK; none after キャンセル or the close box.
    const std::optional<TPastedDigest>& Digest() const { return digest_; }

  private:
    void OkClick();
    std::optional<TPastedDigest> digest_;
};

// Asks for a value over owner; none when the user cancels.
std::optional<TPastedDigest> AskDigestValue(TForm& owner);
