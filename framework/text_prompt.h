#pragma once
// A small modal dialog that asks for one line of text: a label, a text box, OK and キャンセル.
#include <functional>
#include <optional>
#include <string>

#include "framework/forms.h"

// Why a text cannot be taken, for the user; empty when it can.
using TextCheck = std::function<std::string(const std::string& text)>;

// Shows the dialog over owner with initial selected in the box. OK (or Enter) takes the text
// when check finds nothing wrong with it; otherwise a message box says what is, and the dialog
// stays up with the text as typed. キャンセル, Escape or closing the window gives none. width:
// the dialog's client width in design pixels, for a long label or value.
std::optional<std::string> PromptForText(TComponent* owner, const std::string& title,
                                         const std::string& label, const std::string& initial,
                                         const TextCheck& check, int width = 280);
