#pragma once
// The stamping options kept for the user between runs (HKCU\Software\Varrow).
#include "stamp/stamp_options.h"

// The kept options; each value that is missing or unreadable gives its default.
StampOptions LoadStampOptions();
void SaveStampOptions(const StampOptions& options);
