#pragma once
// The stamping options kept for the user between runs (HKCU\Software\Varrow).
#include "stamp/stamp_options.h"
#include "stamp/stamp_source.h"

// The kept options; each value that is missing or unreadable gives its default.
StampOptions LoadStampOptions();
void SaveStampOptions(const StampOptions& options);

// 日時の決め方 and what goes with it: StampSource (1 to 5, the menu's order), StampShift (the
// offset as it is shown), StampShiftDated, StampExactSeconds and StampReference. A source that
// cannot be used as kept (a reference file with no name) gives the pickers.
TStampSource LoadStampSource();
void SaveStampSource(const TStampSource& source);
