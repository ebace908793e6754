#pragma once
// Runs of the digest engine over files, from a window's thread: the files opened as the listing
// always opens them, as many workers as the cores and the disks allow, and the window alive
// while the thread waits for them.
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "digest/digest_engine.h"
#include "files/handles.h"
#include "base/progress.h"

// Opens a name for reading with no sharing, as an existing file (EFOpenError otherwise), with the
// hint that it is read once from start to end.
StreamOpener SequentialFileOpener();

// The same, letting other programs read and write the file meanwhile, for reads that must not
// fail because another program is writing it (a log) nor keep that program from writing: the
// command line's digests and the verification of checksum files. A drop keeps its open with no
// sharing.
StreamOpener SequentialFileOpenerBesideWriters();

// The size of a named file, looked up without opening it; 0 for a folder or when it cannot be
// read, which only makes the progress shown a little off.
std::int64_t FileSizeBeforehand(const std::string& name);

// The identity of the file a name reaches (IdentityOfName), as the digest engine compares files.
std::optional<TFileKey> FileKeyOfName(const std::string& name);

// Whether any of names lies on a disk that pays for seeking (AnyOnASeekingDisk); keepAsking
// turns false when the answer is no longer wanted.
using SeekingDiskQuestion = std::function<bool(const std::vector<std::string>& names,
                                               const std::function<bool()>& keepAsking)>;
SeekingDiskQuestion SystemSeekingDiskQuestion();

// The worker threads for a run over names: DigestThreadCount of the cores and of whether a file
// lies on a disk that pays for seeking. Asking each folder's volume takes a while for a list of
// many folders, so the question goes to a thread of its own while the run starts at once with
// one worker, as a seeking disk wants; the other workers join once the answer allows them.
// VARROW_DIGEST_THREADS, when set to a positive number, overrides the core count and nothing is
// asked, so that a benchmark can compare with one thread.
class TFileDigestWorkers {
  public:
    explicit TFileDigestWorkers(std::vector<std::string> names,
                                SeekingDiskQuestion ask = SystemSeekingDiskQuestion());
    // Tells the question it is no longer wanted and waits for its thread.
    ~TFileDigestWorkers();
    TFileDigestWorkers(const TFileDigestWorkers&) = delete;
    TFileDigestWorkers& operator=(const TFileDigestWorkers&) = delete;

    // The workers to start the run with, the most it may be raised to, and how the run tells
    // its own hold on a file from another program's (FileKeyOfName).
    void Apply(TDigestRunOptions& options) const;
    // wait, before which the run gets the workers the answer allows, once it is known. The
    // workers object must outlive the run.
    std::function<void(TDigestRun&)> Widening(std::function<void(TDigestRun&)> wait);

  private:
    int atStart_ = 1;
    int withoutSeeking_ = 1;  // the workers when no file lies on a seeking disk
    std::vector<std::string> names_;
    std::atomic<bool> wanted_{true};
    std::atomic<int> answer_{-1};  // -1 while unknown, else 0 or 1 (seeking)
    bool widened_ = false;
    std::thread asking_;
};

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
// The worker count follows TFileDigestWorkers, asking with ask.
void RunFileDigests(std::vector<TDigestItem> items, TDigestFailures failures, TProgress& progress,
                    const std::function<void(TDigestEvent&)>& onEvent,
                    StreamOpener open = SequentialFileOpener(),
                    SeekingDiskQuestion ask = SystemSeekingDiskQuestion());
