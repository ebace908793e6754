#pragma once
// The small dialog in which the user types or pastes a digest to hold against the list.
#include <optional>

#include "checksum/pasted_digest.h"
#include "framework/forms.h"

// Asks for a value over owner; none when the user cancels. A text that is no digest is told,
// typed on purpose as it was, and the dialog stays up for it to be corrected.
std::optional<TPastedDigest> AskDigestValue(TForm& owner);
