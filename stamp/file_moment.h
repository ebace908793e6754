#pragma once
// A file's own date as a stamp moment, to stamp other files with.
#include <string>

#include "stamp/moment.h"

// The last-write time of the named file or folder, as the local time it was at that moment:
// the offset of that date applies, daylight saving included, not today's. Kept to the
// millisecond, also outside the years a stamp can set. Raises EFOpenError or EFileTimeError.
Moment LastWriteMomentOf(const std::string& name);
