#pragma once
// The digest listing that goes on past the names that fail: every name is tried, a failed one
// shows its name and why beneath it, and at the end one error names the first failure and
// counts them all.
#include <optional>
#include <string>
#include <vector>

#include "digest/digest_listing.h"

// One name of a listing: a file to digest, or a name that failed before any file was opened (a
// folder that could not be walked), with that failure.
struct TListedName {
    std::string name;
    std::optional<TDigestOutcome> failed;
    // failed because the name is a link, which is never entered (LinkNotEnteredMessage)
    bool linkNotEntered = false;
    // The file's size as a folder's walk saw it, so that nobody need ask again; -1 where unknown.
    std::int64_t size = -1;
};

// Where the listing's lines go, in the names' order.
class TListingLines {
  public:
    virtual ~TListingLines() = default;
    virtual void Name(const std::string& name) = 0;
    // A digest of the name just given: its one, or each of every algorithm's in turn.
    virtual void Digest(TDigestAlgorithm algorithm, const std::string& hex) = 0;
    // Why the name just given failed: its open or read error, or the failure it came with.
    virtual void Failure(const TDigestOutcome& outcome) = 0;
    // The name just given is taken back: the user stopped the work while its file was read.
    virtual void TakeBackName() = 0;
};

// Lists every name in order on the run's workers: its name line once its file is open (or has
// failed), then its digest (each of them for every algorithm, the file read once) or its
// failure. progress gets the bytes digested and its turns; when
// it stops the work with EAbort, the name of the file in hand is taken back. Raises
// EFailuresError when any name failed, naming the first by its message and counting them all of
// the names tried, also when the user stopped the work after a failure (else EAbort goes on).
void ListDigestsGoingOn(const std::vector<TListedName>& names, TListingLines& lines,
                        const StreamOpener& open, TProgress& progress = NoProgress(),
                        const TListingRun& how = {}, TDigestChoice choice = TDigestAlgorithm::Md5);
