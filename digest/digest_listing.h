#pragma once
// The digest listing: for each name, the name and then its digest in lower case, or, for every
// algorithm, one labelled line per algorithm ("SHA-256: hex").
#include <functional>
#include <string>

#include "digest/digest_engine.h"
#include "base/progress.h"
#include "files/stream.h"
#include "framework/string_list.h"

// How a listing runs: the engine's options (its failures are always StopAtFirst) and how the
// caller's thread waits between events (by default on the run itself).
struct TListingRun {
    TDigestRunOptions options;
    std::function<void(TDigestRun&)> wait;
};

// The line of one algorithm's digest in a listing of every algorithm: "SHA-256: hex".
std::string LabelledDigestLine(TDigestAlgorithm algorithm, const std::string& hex);

// Appends two lines per name to lines (six for every algorithm: one per algorithm, labelled, in
// kDigestAlgorithms' order, each file read once), in the names' order, digesting them on the run's
// workers: a name line once its file is open, its digest line when the digest is done. Stops
// at the first name that cannot be opened or read, with its error: the names before it keep
// their lines, and a name whose reading failed keeps its name line. progress gets the bytes
// digested and its turns on this thread; when it stops the work with EAbort, the name line of
// the file in hand is taken back, so whole entries only remain.
void ListDigests(const TStrings& files, TStrings& lines, const StreamOpener& open,
                 TProgress& progress = NoProgress(), const TListingRun& how = {},
                 TDigestChoice choice = TDigestAlgorithm::Md5);
