#include "checksum/listed_files.h"

#include <windows.h>

#include "digest/file_digest_run.h"
#include "files/system_error.h"

namespace {

TFileDigest Unreadable(DWORD code) {
    return {false,
            {},
            SystemErrorText(code),
            code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND};
}

}  // namespace

TCheckTally VerifyListedFiles(const TChecklist& checklist, const CheckReporter& report,
                              const UnreadableLineReporter& reportUnreadable, TProgress& progress) {
    // Only the files to be opened go to the workers (a refused name is never touched, not even
    // for its size); place maps each back to its item.
    std::int64_t total = 0;
    std::vector<TDigestItem> items;
    std::vector<std::size_t> place;
    for (std::size_t i = 0; i < checklist.items.size(); ++i) {
        const TChecklistItem& item = checklist.items[i];
        if (!item.refusal.empty())
            continue;
        total += FileSizeBeforehand(item.fullName);
        items.push_back({item.fullName, item.algorithm});
        place.push_back(i);
        progress.Advance(0);
    }
    progress.SetTotal(total);
    TChecklistReport reporter(checklist, report, reportUnreadable);
    // Every line is reported, in the file's order, while the files are digested on the workers.
    RunFileDigests(
        std::move(items), TDigestFailures::ReportEach, progress,
        [&](TDigestEvent& event) {
            if (event.kind != TDigestEvent::TKind::Finished)
                return;
            const std::size_t index = place[static_cast<std::size_t>(event.index)];
            const TDigestOutcome& outcome = event.outcome;
            const TFileDigest digest = outcome.kind == TDigestOutcome::TKind::Digest
                                           ? TFileDigest{true, outcome.hex, {}}
                                           : Unreadable(outcome.systemCode);
            reporter.Report(index, CheckOf(checklist.items[index], digest));
        },
        SequentialFileOpenerBesideWriters());
    reporter.Finish();
    return reporter.Tally();
}
