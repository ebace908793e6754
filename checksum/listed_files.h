#pragma once
// Verifying the files a checklist names, one after another on the calling thread.
#include <string>

#include "checksum/verification.h"
#include "framework/progress.h"

// The digest of the file fullName, opened exactly as named for reading (others may read it
// too). Every read advances progress by the bytes read, and EAbort from progress goes on to the
// caller; a file that cannot be opened or read comes back with the system's text.
TFileDigest DigestListedFile(const std::string& fullName, TDigestAlgorithm algorithm,
                             TProgress& progress = NoProgress());

// Verifies every item of checklist with DigestListedFile, reporting each as it is done. The
// progress counts bytes: its total is the sum of the files' sizes beforehand.
TCheckTally VerifyListedFiles(const TChecklist& checklist, const CheckReporter& report,
                              TProgress& progress = NoProgress());
