#pragma once
// A one-line text box the user types into.
#include <string>

#include "framework/controls.h"

class TEdit : public TWinControl {
  public:
    explicit TEdit(TComponent* owner);
    // What the box holds now, as the user left it (UTF-8).
    std::string Text() const;
    // Selects all of it, so that typing replaces it.
    void SelectAll();

  protected:
    CreateParams GetCreateParams() override;
};
