#pragma once
// The digest engine: digests a list of files on worker threads, each file whole on one thread
// and read in pieces as it is hashed, and hands the results to the caller's
// thread strictly in list order. Two ways to meet a failure:
//   StopAtFirst (a drop): the first item in list order that cannot be opened or read ends the
//     run; items after it are given up as soon as it is found and are never reported.
//   ReportEach (a verification): every item is reported, a failure like any result.
// The caller's thread only takes what is ready (Take) and waits in between, in whatever way
// suits it (WaitForNews, or its own wait that onSettled ends), so a window stays alive.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hashes/digest_algorithm.h"
#include "hashes/digests.h"
#include "files/stream.h"

// Opens a name for reading, or raises EFOpenError with the system's error code (a sharing
// violation, kErrorSharingViolation, may be another worker's open of the same file, and is
// tried again). Called on worker threads.
using StreamOpener = std::function<std::unique_ptr<TStream>(const std::string& name)>;

// Which file a name reaches, whatever its spelling, found without standing in any open's way;
// none where it cannot be told. Two names reach one file when their keys are equal.
struct TFileKey {
    std::uint64_t volume = 0, file = 0;
    friend bool operator==(const TFileKey&, const TFileKey&) = default;
};
using FileIdentifier = std::function<std::optional<TFileKey>(const std::string& name)>;

struct TDigestItem {
    std::string name;  // as the user gave it; the opener makes it a file
    TDigestAlgorithm algorithm = TDigestAlgorithm::Md5;
    // Every algorithm's digest from one read instead (algorithm unused): never in lanes, whose
    // files each take one algorithm.
    bool everyAlgorithm = false;
};

enum class TDigestFailures { StopAtFirst, ReportEach };

struct TDigestOutcome {
    enum class TKind { Digest, OpenFailed, ReadFailed };
    TKind kind = TKind::Digest;
    std::string hex;        // lower case, for a digest
    TEveryHexDigest hexes;  // instead of hex, for an item of every algorithm
    // For a failure: the error as it was raised (rethrow it to report it as a drop does), its
    // message, and the system's error code where the error carries one (else 0).
    std::exception_ptr error;
    std::string message;
    std::uint32_t systemCode = 0;
};

struct TDigestEvent {
    enum class TKind {
        Opened,   // the item is open and being digested (never sent for an open failure)
        Finished  // its outcome is known
    };
    TKind kind;
    int index;
    TDigestOutcome outcome;  // for Finished
};

struct TDigestRunOptions {
    int threads = 1;  // worker threads, at least 1
    // The workers AddWorkers may raise the run to (0: threads). A worker holds only its share of
    // them in lanes from the start, so that workers added later find files left to take.
    int mostThreads = 0;
    TDigestFailures failures = TDigestFailures::StopAtFirst;
    // Called once, on a worker thread, when every item to be reported is finished: for a caller
    // that waits on something of its own rather than in WaitForNews.
    std::function<void()> onSettled;
    // Tells whether a sharing violation is this run's own (another worker holds the same file
    // under another name) or another program's. Without it every violation met while workers
    // hold files is taken for the run's own and waited out.
    FileIdentifier identify;
};

class TDigestRun {
  public:
    TDigestRun(std::vector<TDigestItem> items, StreamOpener open, TDigestRunOptions options);
    // Stops the workers and waits for them: no worker runs and no file is open afterwards.
    ~TDigestRun();
    TDigestRun(const TDigestRun&) = delete;
    TDigestRun& operator=(const TDigestRun&) = delete;

    // The next event in item order, if it is ready: Opened then Finished for each item (Finished
    // alone for an item that could not be opened).
    std::optional<TDigestEvent> Take();
    // Everything to be reported has been taken, or the run was stopped.
    bool Done() const;
    // Blocks until an event is ready, the run is done, or most has passed.
    void WaitForNews(std::chrono::milliseconds most);
    // Bytes digested since the last call.
    std::int64_t TakeBytesDone();
    // Gives up the items in hand within a buffer's worth of work; nothing more is reported.
    void Stop();
    // Raises the worker threads to threads (never more than the items), from the thread that
    // owns the run: a run may start with few while it is still unknown how many suit its files.
    // Fewer join when the system makes no more threads.
    void AddWorkers(int threads);

  private:
    enum class TState { Waiting, Opened, Finished };
    struct Entry {
        TState state = TState::Waiting;
        TDigestOutcome outcome;
    };

    static constexpr int kNoneLeft = -1;
    static constexpr int kOthersWait = -2;

    void Work();
    // Takes the next item; kNoneLeft when none is left to take. No item is taken while a worker
    // waits in OpenWhenOthersRelease or holds an item set aside, so that the files in hand run
    // out and its wait ends. A
    // worker that holds files itself must not wait for that (its own files may be the ones
    // waited for): with mayWait false it gets kOthersWait instead, and the item stays next.
    int Claim(bool mayWait = true);
    // Digests one item and reports its outcome, a failure to open or read it included.
    void Digest(int index);
    // Digests the items several at once in the lanes of the lane transforms of their
    // algorithms (digest_engine_lanes.cpp); false, having taken nothing, where no lane transform
    // pays for any of them here.
    bool WorkInLanes();
    // The outcome of a failure, from the error raised.
    static TDigestOutcome Failure(TDigestOutcome::TKind kind, std::exception_ptr error);
    // The one rule for a file that may be in hand under another name (a hard or symbolic link,
    // another case, a "." part, or the same name twice): opens the item's file; when that
    // fails with a sharing violation that a file in this run's hands causes, waits, holding
    // nothing itself, until one of them is closed, and opens again. A violation that no file in
    // hand causes (identify tells none is the same file, or no worker holds any) is another
    // program's, and is raised at once. The stream comes back counted as held (give it back
    // with Released); null when the item was given up. A worker that holds files passes
    // mustWait: rather than wait, it is then set and null comes back, for the worker to set the
    // item aside and open it again once it holds nothing.
    std::unique_ptr<TStream> OpenWhenOthersRelease(int index, bool* mustWait = nullptr);
    // Whether a file in hand, other than item index's own open, is the file item index names.
    // Unknown (no identify, or a name it cannot tell) counts as yes. Called without mutex_.
    bool HeldByThisRun(int index, const std::vector<int>& inHand) const;
    // A worker sets an item aside (true), to digest it once it holds nothing, or takes it up
    // again (false). Meanwhile no worker takes items after it, so that the files in hand run
    // out and the item's turn is not delayed by later ones.
    void SetAside(bool aside);
    // The stream of item index from OpenWhenOthersRelease is closed.
    void Released(int index);
    bool GivesUp(int index) const { return stopping_ || index >= limit_; }
    void MarkOpened(int index);
    void Finish(int index, TDigestOutcome outcome);
    bool FrontReady() const;  // under mutex_

    const std::vector<TDigestItem> items_;
    // Files a worker digests at once in lanes: enough that every worker has its share.
    std::atomic<int> lanesPerWorker_{1};
    const StreamOpener open_;
    const TDigestRunOptions options_;

    mutable std::mutex mutex_;
    std::condition_variable news_;
    std::vector<Entry> entries_;
    int next_ = 0;  // the next item a worker takes
    // The items whose files workers hold, or are opening; files closed so far; workers waiting
    // in OpenWhenOthersRelease or holding an item set aside, during which no item is claimed.
    std::vector<int> inHand_;
    std::uint64_t releases_ = 0;
    int waitingForRelease_ = 0;
    int settled_ = 0;           // items [0, settled_) are finished
    bool settledTold_ = false;  // onSettled has been called
    int front_ = 0;             // the next item to report
    bool frontOpenedTaken_ = false;
    std::atomic<int> limit_;  // items from here on are not reported
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> bytesDone_{0};
    std::int64_t bytesTaken_ = 0;
    std::vector<std::thread> workers_;
};

// The worker threads for a run: one per core, at most 8, one when the files lie on a disk that
// pays for seeking (parallel reads would make it seek back and forth), never more than items.
// wanted, when positive, overrides the core count (benchmarks compare with one thread).
int DigestThreadCount(int cores, bool seekPenalty, int items, int wanted = 0);

// Runs items and hands every event to onEvent on this thread, in item order. Between events
// the thread waits with wait (by default in the run's WaitForNews) and gives progress the bytes
// digested, which also gives it its turn; an error from progress or onEvent (EAbort, when the
// user stops the work) stops the workers and goes on.
void RunDigests(std::vector<TDigestItem> items, const StreamOpener& open, TDigestRunOptions options,
                const std::function<void(TDigestRun&)>& wait, class TProgress& progress,
                const std::function<void(TDigestEvent&)>& onEvent);
