/*
 * Lists each name's digest or failure in the names' order, while only the names without an earlier
 * failure are digested. The failed ones are written out between the run's events, in the gap
 * before the next digested name and after the last one. Failures are tallied as they are written,
 * and a single error at the end, or at a stop, names the first and counts them all.
 */
#include "digest/going_on_listing.h"

#include "base/exceptions.h"
#include "framework/failure_tally.h"

void ListDigestsGoingOn(const std::vector<TListedName>& names, TListingLines& lines,
                        const StreamOpener& open, TProgress& progress, const TListingRun& how,
                        TDigestChoice choice) {
    std::vector<TDigestItem> items;
    // e.g. names a (failed), b, c (failed), d give items b and d, and place {1, 3}.
    std::vector<std::size_t> place;  // of each item in names
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].failed) {
            items.push_back({names[i].name, choice.algorithm, choice.every});
            place.push_back(i);
        }
    }
    TDigestRunOptions options = how.options;
    // With ReportEach, a file's failure comes back to the handler below as an event's outcome.
    options.failures = TDigestFailures::ReportEach;

    TFailureTally failures;
    std::size_t reported = 0;  // names done with
    bool nameInHand = false;   // the last line is the name of a file still being digested
    const auto fail = [&](const TDigestOutcome& outcome) {
        lines.Failure(outcome);
        failures.Add(outcome.message);
    };
    const auto reportFailedBefore = [&](std::size_t end) {
        for (; reported < end; ++reported) {
            lines.Name(names[reported].name);
            fail(*names[reported].failed);
        }
    };
    const char* const what = "のダイジェストを計算できませんでした";
    try {
        if (!items.empty()) {
            RunDigests(std::move(items), open, std::move(options), how.wait, progress,
                       [&](TDigestEvent& event) {
                           const std::size_t at = place[static_cast<std::size_t>(event.index)];
                           // Writes the failed names lying before this one: with place {1, 3}, d's
                           // event writes c and its failure first.
                           reportFailedBefore(at);
                           if (event.kind == TDigestEvent::TKind::Opened) {
                               lines.Name(names[at].name);
                               nameInHand = true;
                               return;
                           }
                           // With no Opened event before this one, the name line is still
                           // unwritten.
                           if (!nameInHand)
                               lines.Name(names[at].name);
                           nameInHand = false;
                           if (event.outcome.kind != TDigestOutcome::TKind::Digest) {
                               fail(event.outcome);
                           } else if (!choice.every) {
                               lines.Digest(choice.algorithm, event.outcome.hex);
                           } else {
                               for (std::size_t i = 0; i < kDigestAlgorithms.size(); ++i)
                                   lines.Digest(kDigestAlgorithms[i], event.outcome.hexes[i]);
                           }
                           reported = at + 1;
                       });
        }
        // Writes the failed names after the last digested one, and every name when nothing was
        // digested.
        reportFailedBefore(names.size());
    } catch (const EAbort&) {
        if (nameInHand)
            lines.TakeBackName();
        // reported counts the names finished before the stop, so the tally covers only the names
        // tried.
        failures.RaiseIfAny(reported, what, " (残りは中止しました)");
        throw;
    }
    failures.RaiseIfAny(names.size(), what);
}
