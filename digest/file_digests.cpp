/*
 * Digests named files on worker threads with a progress that counts bytes. Both listings gather
 * the names and any sizes a walk saw. RunFileListing then sets the progress total, builds the
 * run's workers and its window-alive wait, and hands the wired settings to ListDigests or
 * ListDigestsGoingOn.
 */
#include "digest/file_digests.h"

#include <windows.h>

#include "digest/file_digest_run.h"

namespace {

// Sets progress's total to the files' sizes beforehand and runs list with the listing's workers,
// the window alive while this thread waits.
void RunFileListing(const std::vector<std::string>& names, const std::vector<std::int64_t>& sizes,
                    TProgress& progress, const std::function<void(const TListingRun&)>& list) {
    std::int64_t total = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A size missing from sizes, or given as -1, is looked up from the file; e.g. sizes {10,
        // -1} for three names sum 10 with the second and third files' looked-up sizes.
        const std::int64_t known = i < sizes.size() ? sizes[i] : -1;
        total += known >= 0 ? known : FileSizeBeforehand(names[i]);
        // Counts no bytes, only gives progress its turn at each name.
        progress.Advance(0);
    }
    progress.SetTotal(total);
    TFileDigestWorkers workers(std::move(names));
    TWindowAliveWait waiting;
    TListingRun how;
    workers.Apply(how.options);
    waiting.Wire(how.options);
    // Widening wraps the window's wait, so workers and waiting must stay alive until list returns,
    // which they do as locals here.
    how.wait = workers.Widening(waiting.Wait());
    list(how);
}

}  // namespace

void ListFileDigests(const TStrings& files, TStrings& lines, TProgress& progress,
                     TDigestChoice choice, const std::vector<std::int64_t>& sizes) {
    std::vector<std::string> names;
    for (int i = 0; i < files.Count(); ++i)
        names.push_back(files[i]);
    RunFileListing(names, sizes, progress, [&](const TListingRun& how) {
        ListDigests(files, lines, SequentialFileOpener(), progress, how, choice);
    });
}

void ListFileDigestsGoingOn(const std::vector<TListedName>& files, TListingLines& lines,
                            TProgress& progress, TDigestChoice choice) {
    std::vector<std::string> names;
    // sizes stays parallel to names, with failed names left out of both, so RunFileListing's index
    // i pairs each name with its own size.
    std::vector<std::int64_t> sizes;
    for (const TListedName& file : files) {
        if (!file.failed) {
            names.push_back(file.name);
            sizes.push_back(file.size);
        }
    }
    RunFileListing(names, sizes, progress, [&](const TListingRun& how) {
        ListDigestsGoingOn(files, lines, SequentialFileOpener(), progress, how, choice);
    });
}
