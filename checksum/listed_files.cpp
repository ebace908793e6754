#include "checksum/listed_files.h"

#include <windows.h>

#include "digest/file_digest_run.h"
#include "base/exceptions.h"
#include "files/file_stream.h"
#include "files/open_existing.h"
#include "files/handles.h"
#include "files/system_error.h"
#include "files/text_encoding.h"

namespace {

// A listed file, read through the stream's buffer on whichever worker digests it. Its failures
// carry their system code, which becomes the file's result line instead of a message for the
// one error box.
class TListedFileStream final : public TFileStream {
  public:
    using TFileStream::TFileStream;

    [[noreturn]] void RaiseReadError(std::uint32_t systemCode) const override {
        throw EReadError(SystemErrorText(systemCode), systemCode);
    }
};

// Opens a listed file exactly as named, for reading, letting others read it too: checking a
// file must not fail because a viewer has it open.
std::unique_ptr<TStream> OpenListedFile(const std::string& fullName) {
    DWORD code = 0;
    UniqueFileHandle file =
        TryOpenExisting(fullName, GENERIC_READ, FILE_SHARE_READ, FILE_FLAG_SEQUENTIAL_SCAN, code);
    if (!file)
        throw EFOpenError(SystemErrorText(code), code);
    return std::make_unique<TListedFileStream>(std::move(file), fullName);
}

TFileDigest Unreadable(DWORD code) {
    return {false, {}, SystemErrorText(code)};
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
        OpenListedFile);
    reporter.Finish();
    return reporter.Tally();
}
