#pragma once
// Verifying the files a checklist names: digested on the digest engine's workers, reported in
// the checklist's order on the calling thread.
#include <string>

#include "checksum/verification.h"
#include "base/progress.h"

// Verifies every item of checklist, each file opened exactly as named for reading (others may
// read and write it meanwhile, as with the command line's digests), and reports each, and each
// unreadable line, in the checklist's order as soon as every earlier one is reported
// (TChecklistReport); a file that cannot be opened or read does not stop the others, and a file not
// to be opened (its refusal) is never touched. The progress counts bytes: its total is the sum of
// the files' sizes beforehand; EAbort from it stops the workers and goes on to the caller.
TCheckTally VerifyListedFiles(const TChecklist& checklist, const CheckReporter& report,
                              const UnreadableLineReporter& reportUnreadable,
                              TProgress& progress = NoProgress());
