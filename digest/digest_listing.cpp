#include "digest/digest_listing.h"

#include "hashes/digests.h"
#include "base/exceptions.h"

void ListDigests(const TStrings& files, TStrings& lines, const StreamOpener& open,
                 TProgress& progress, const TListingRun& how, TDigestAlgorithm algorithm) {
    std::vector<TDigestItem> items;
    items.reserve(static_cast<std::size_t>(files.Count()));
    for (int i = 0; i < files.Count(); ++i)
        items.push_back({files[i], algorithm});
    TDigestRunOptions options = how.options;
    options.failures = TDigestFailures::StopAtFirst;

    bool nameInHand = false;  // the last line is the name of a file still being digested
    try {
        RunDigests(std::move(items), open, std::move(options), how.wait, progress,
                   [&](TDigestEvent& event) {
                       if (event.kind == TDigestEvent::TKind::Opened) {
                           lines.Add(files[event.index]);
                           nameInHand = true;
                           return;
                       }
                       nameInHand = false;
                       if (event.outcome.kind != TDigestOutcome::TKind::Digest)
                           std::rethrow_exception(event.outcome.error);
                       lines.Add(std::move(event.outcome.hex));
                   });
    } catch (const EAbort&) {
        if (nameInHand)
            lines.Delete(lines.Count() - 1);
        throw;
    }
}
