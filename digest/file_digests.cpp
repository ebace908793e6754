#include "digest/file_digests.h"

#include <windows.h>

#include "digest/file_digest_run.h"

void ListFileDigests(const TStrings& files, TStrings& lines, TProgress& progress,
                     TDigestAlgorithm algorithm) {
    std::int64_t total = 0;
    std::vector<std::string> names;
    for (int i = 0; i < files.Count(); ++i) {
        names.push_back(files[i]);
        total += FileSizeBeforehand(files[i]);
        progress.Advance(0);
    }
    progress.SetTotal(total);
    TFileDigestWorkers workers(std::move(names));
    TWindowAliveWait waiting;
    TListingRun how;
    how.options.threads = workers.AtStart();
    waiting.Wire(how.options);
    how.wait = workers.Widening(waiting.Wait());
    ListDigests(files, lines, SequentialFileOpener(), progress, how, algorithm);
}
