#pragma once
// Runs of the digest engine over files, from a window's thread: the files opened as the listing
// always opens them, as many workers as the cores and the disks allow, and the window alive
// while the thread waits for them.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "digest/digest_engine.h"
#include "files/handles.h"
#include "framework/progress.h"

// Opens a name for reading with no sharing, as an existing file (EFOpenError otherwise), with the
// hint that it is read once from start to end.
StreamOpener SequentialFileOpener();

// The size of a named file, looked up without opening it; 0 for a folder or when it cannot be
// read, which only makes the progress shown a little off.
std::int64_t FileSizeBeforehand(const std::string& name);

// Worker threads for these files: DigestThreadCount of the cores and of whether a file lies on a
// disk that pays for seeking. VARROW_DIGEST_THREADS, when set to a positive number, overrides
// the core count, so that a benchmark can compare with one thread.
int FileDigestThreads(const std::vector<std::string>& names);

// How the window's thread waits for a run: with paint and sent messages handled at once, and
// awake the moment the run has settled.
class TWindowAliveWait {
  public:
    TWindowAliveWait();
    TWindowAliveWait(const TWindowAliveWait&) = delete;
    TWindowAliveWait& operator=(const TWindowAliveWait&) = delete;

    // Makes options tell this wait when the run has settled. The wait must outlive the run.
    void Wire(TDigestRunOptions& options);
    // The run's wait: a while, so that the caller's progress gets its turns.
    std::function<void(TDigestRun&)> Wait();

  private:
    UniqueKernelHandle settled_;
};

// Digests items on the files' workers, and hands every event to onEvent on this thread in item
// order (see RunDigests): for a verification, with ReportEach. open makes each item's stream
// (SequentialFileOpener's exclusive open unless the caller opens otherwise).
void RunFileDigests(std::vector<TDigestItem> items, TDigestFailures failures, TProgress& progress,
                    const std::function<void(TDigestEvent&)>& onEvent,
                    StreamOpener open = SequentialFileOpener());
