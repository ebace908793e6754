/*
 * Builds the listing by turning each file name into a digest item and running the items through
 * RunDigests, which always stops at the first failure. Events arrive in item order on the caller's
 * thread. An Opened event appends the name line. A Finished event appends the digest line, or one
 * labelled line per algorithm, or rethrows the item's error. nameInHand records whether the last
 * line is a name still waiting for its digest, so that an abort can take that line back.
 */
#include "digest/digest_listing.h"

#include "hashes/digests.h"
#include "base/exceptions.h"

std::string LabelledDigestLine(TDigestAlgorithm algorithm, const std::string& hex) {
    std::string line(AlgorithmDisplayName(algorithm));
    return line.append(": ").append(hex);
}

void ListDigests(const TStrings& files, TStrings& lines, const StreamOpener& open,
                 TProgress& progress, const TListingRun& how, TDigestChoice choice) {
    std::vector<TDigestItem> items;
    items.reserve(static_cast<std::size_t>(files.Count()));
    for (int i = 0; i < files.Count(); ++i)
        items.push_back({files[i], choice.algorithm, choice.every});
    TDigestRunOptions options = how.options;
    // Set here whatever how.options holds, so the listing always ends at the first name that
    // cannot be opened or read.
    options.failures = TDigestFailures::StopAtFirst;

    bool nameInHand = false;  // the last line is the name of a file still being digested
    try {
        RunDigests(
            std::move(items), open, std::move(options), how.wait, progress,
            [&](TDigestEvent& event) {
                if (event.kind == TDigestEvent::TKind::Opened) {
                    lines.Add(files[event.index]);
                    nameInHand = true;
                    return;
                }
                nameInHand = false;
                // nameInHand is already cleared at this point, so a failed read keeps its name
                // line and the error goes out as it was raised.
                if (event.outcome.kind != TDigestOutcome::TKind::Digest)
                    std::rethrow_exception(event.outcome.error);
                if (!choice.every) {
                    lines.Add(std::move(event.outcome.hex));
                    return;
                }
                for (std::size_t i = 0; i < kDigestAlgorithms.size(); ++i)
                    lines.Add(LabelledDigestLine(kDigestAlgorithms[i], event.outcome.hexes[i]));
            });
    } catch (const EAbort&) {
        // An abort removes the last line only while it is a name without its digest, so only whole
        // entries remain; the abort then propagates.
        if (nameInHand)
            lines.Delete(lines.Count() - 1);
        throw;
    }
}
