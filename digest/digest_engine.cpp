/*
 * Digests a list of files on worker threads and hands the results to one consumer in item order.
 * Workers claim indexes from a shared counter, open each file through the opener, hash it piece by
 * piece and record an outcome in its entry. Take gives an Opened and then a Finished event for the
 * front entry only, so results come out in list order however the workers finish. mutex_ guards
 * the counters, lists and entries, and news_ wakes waiters after each change. A file refused with
 * a sharing violation while this run holds it is waited on until a release instead of failing, and
 * with StopAtFirst limit_ shrinks to just past the first failure.
 */
#include "digest/digest_engine.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "hashes/digests.h"
#include "hashes/stream_pieces.h"
#include "base/exceptions.h"
#include "base/progress.h"

namespace {

// How long the caller's default wait lasts before progress gets its turn.
constexpr std::chrono::milliseconds kDefaultWait{20};
// The most threads used when the caller asks for no particular count (DigestThreadCount).
constexpr int kMostThreads = 8;

}  // namespace

// The exception is rethrown only to read it: an EFileError also gives its system code, and an
// exception of unknown type leaves the message empty while error still keeps it.
TDigestOutcome TDigestRun::Failure(TDigestOutcome::TKind kind, std::exception_ptr error) {
    TDigestOutcome outcome;
    outcome.kind = kind;
    outcome.error = error;
    try {
        std::rethrow_exception(error);
    } catch (const EFileError& e) {
        outcome.message = e.Message();
        outcome.systemCode = e.SystemCode();
    } catch (const std::exception& e) {
        outcome.message = e.what();
    } catch (...) {
    }
    return outcome;
}

TDigestRun::TDigestRun(std::vector<TDigestItem> items, StreamOpener open, TDigestRunOptions options)
    : items_(std::move(items)),
      open_(std::move(open)),
      options_(std::move(options)),
      entries_(items_.size()),
      limit_(static_cast<int>(items_.size())) {
    // threads lies between 1 and the item count, so 3 items and 8 requested give 3.
    // lanesPerWorker_ is the item count divided by sharing, rounded up: 10 items shared by 4 give
    // 3.
    const int threads = std::clamp(options_.threads, 1, std::max(1, limit_.load()));
    const int sharing = std::clamp(options_.mostThreads, threads, std::max(1, limit_.load()));
    lanesPerWorker_ = (limit_ + sharing - 1) / sharing;
    try {
        // No worker is started for an empty list; the run is then Done at once, since front_ and
        // limit_ are both 0.
        for (int i = 0; i < threads && !items_.empty(); ++i)
            workers_.emplace_back([this] { Work(); });
    } catch (...) {
        // If starting a thread throws, the threads already started are stopped and joined before
        // the exception leaves, because a joinable std::thread that is destroyed ends the program.
        Stop();
        for (std::thread& worker : workers_)
            worker.join();
        throw;
    }
}

TDigestRun::~TDigestRun() {
    // Stop comes before the joins, so that workers blocked in Claim wake and return.
    Stop();
    for (std::thread& worker : workers_)
        worker.join();
}

void TDigestRun::Stop() {
    {
        // Set under the lock, so a waiter cannot test its condition and go to sleep between the
        // set and the notify.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    news_.notify_all();
}

void TDigestRun::AddWorkers(int threads) {
    // The pool only grows: a count not above the current number of workers, or a finished run,
    // changes nothing.
    const int wanted = std::min(threads, static_cast<int>(items_.size()));
    if (wanted <= static_cast<int>(workers_.size()) || Done())
        return;
    // Recomputed for the new thread count before the threads start.
    lanesPerWorker_ = (limit_ + wanted - 1) / wanted;
    // Room first, so that a thread once started is never lost to a failed reallocation.
    workers_.reserve(static_cast<std::size_t>(wanted));
    try {
        while (static_cast<int>(workers_.size()) < wanted)
            workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // The workers there are go on with the items.
    }
}

void TDigestRun::Work() {
    // Several files at once only where a lane transform pays here, timed at the first digest;
    // a lone file keeps the one-message transform.
    if (items_.size() > 1 && WorkInLanes())
        return;
    // Each index is claimed once, since next_ is advanced under mutex_; the loop ends at
    // kNoneLeft.
    for (int index; (index = Claim()) >= 0;)
        Digest(index);
}

int TDigestRun::Claim(bool mayWait) {
    std::unique_lock lock(mutex_);
    // Without mayWait, a claim made while any worker is waiting for a release returns kOthersWait
    // at once instead of blocking.
    if (!mayWait && waitingForRelease_ > 0 && !stopping_ && next_ < limit_)
        return kOthersWait;
    // Otherwise a new item is not started until nothing is waiting for a release, or until the run
    // stops or runs out of items.
    news_.wait(lock, [this] { return stopping_ || next_ >= limit_ || waitingForRelease_ == 0; });
    // next_ is compared with limit_, which may have shrunk after a failure.
    if (stopping_ || next_ >= limit_)
        return kNoneLeft;
    return next_++;
}

// With mustWait given, a sharing violation that must be waited out returns null with *mustWait
// set, instead of blocking here.
std::unique_ptr<TStream> TDigestRun::OpenWhenOthersRelease(int index, bool* mustWait) {
    const std::string& name = items_[static_cast<std::size_t>(index)].name;
    // Makes sure the count in waitingForRelease_ is taken and given back exactly once per call.
    bool waiting = false;  // counted in waitingForRelease_
    const auto stopWaiting = [&] {
        if (std::exchange(waiting, false)) {
            --waitingForRelease_;
            news_.notify_all();
        }
    };
    // Under mutex_: this item's open no longer counts as in hand.
    const auto letGo = [&] {
        // Removes the one entry this attempt pushed; other attempts may have pushed the same
        // index.
        inHand_.erase(std::find(inHand_.begin(), inHand_.end(), index));
        news_.notify_all();
    };
    // Each pass is one open attempt; a successful open leaves the index in inHand_ until Released.
    for (;;) {
        std::uint64_t releasesSeen;
        {
            std::lock_guard lock(mutex_);
            // Counted from before the open, so that a worker that meets this one's open never
            // takes it for another program's.
            inHand_.push_back(index);
            // If releases_ moves after a failed open, some file of this run was closed in the
            // meantime, so another try may succeed.
            releasesSeen = releases_;
        }
        try {
            std::unique_ptr<TStream> stream = open_(name);
            std::lock_guard lock(mutex_);
            stopWaiting();
            return stream;
        } catch (const EFileError& e) {
            std::unique_lock lock(mutex_);
            letGo();
            // Only a sharing violation can be waited out; any other open error leaves at once,
            // with the wait count given back.
            if (e.SystemCode() != kErrorSharingViolation) {
                stopWaiting();
                throw;
            }
            if (releases_ == releasesSeen) {
                // Nothing was closed since the open: the file is in this run's hands now, or
                // another program holds it.
                const std::vector<int> inHand = inHand_;
                lock.unlock();
                const bool ours = !inHand.empty() && HeldByThisRun(index, inHand);
                lock.lock();
                // Checked again after relocking: a release in between means another try instead of
                // a failure.
                if (!ours && releases_ == releasesSeen) {
                    stopWaiting();
                    throw;
                }
            }
            if (mustWait != nullptr) {
                *mustWait = true;
                return nullptr;
            }
            // Counted only on the first wait of this call, however many passes follow.
            if (!std::exchange(waiting, true))
                ++waitingForRelease_;
            // Wakes when the item is given up, when a file of this run was released, or when no
            // open is in hand any more; then the open is tried again.
            news_.wait(lock, [&] {
                return GivesUp(index) || releases_ != releasesSeen || inHand_.empty();
            });
            // A given-up item returns null with no outcome recorded.
            if (GivesUp(index)) {
                stopWaiting();
                return nullptr;
            }
        } catch (...) {
            // Any other exception from the opener: the in-hand entry and the wait count are undone
            // before it leaves.
            std::lock_guard lock(mutex_);
            letGo();
            stopWaiting();
            throw;
        }
    }
}

bool TDigestRun::HeldByThisRun(int index, const std::vector<int>& inHand) const {
    // Without identify, or when the refused file has no key, the file is taken to be this run's,
    // so it is waited on rather than failed.
    if (!options_.identify)
        return true;
    const auto keyOf = [this](int item) {
        return options_.identify(items_[static_cast<std::size_t>(item)].name);
    };
    const std::optional<TFileKey> wanted = keyOf(index);
    if (!wanted)
        return true;
    for (const int held : inHand) {
        const std::optional<TFileKey> key = keyOf(held);
        // A held file without a key also counts as a possible match.
        if (!key || *key == *wanted)
            return true;
    }
    return false;
}

void TDigestRun::SetAside(bool aside) {
    {
        std::lock_guard lock(mutex_);
        // An item set aside counts as a waiter, so Claim holds back new claims until the matching
        // SetAside(false).
        waitingForRelease_ += aside ? 1 : -1;
    }
    news_.notify_all();
}

void TDigestRun::Released(int index) {
    {
        std::lock_guard lock(mutex_);
        inHand_.erase(std::find(inHand_.begin(), inHand_.end(), index));
        // Each release moves releases_, which wakes the workers waiting in OpenWhenOthersRelease
        // to try again.
        ++releases_;
    }
    news_.notify_all();
}

void TDigestRun::Digest(int index) {
    const TDigestItem& item = items_[static_cast<std::size_t>(index)];
    std::unique_ptr<TStream> stream;
    try {
        // An open failure is finished as OpenFailed, without Released, since the failed open
        // already left inHand_.
        stream = OpenWhenOthersRelease(index);
    } catch (...) {
        Finish(index, Failure(TDigestOutcome::TKind::OpenFailed, std::current_exception()));
        return;
    }
    if (!stream)
        return;  // given up while it waited: never reported
    // Lets Take give the Opened event for this entry before its hashing is done.
    MarkOpened(index);
    TDigestOutcome outcome;
    bool givenUp = false;
    // A piece at a time (the file stream's own buffer, which the hash finds in the cache of the
    // core that filled it), so that a worker gives up within a piece. Reading ahead is the
    // system's, through the sequential-scan hint the files are opened with. False when given up.
    const auto readThrough = [&](auto& digest) {
        // Hashing always starts from the first byte of the stream.
        stream->SetPosition(0);
        const auto hash = [&](const std::uint8_t* bytes, std::size_t count) {
            digest.Update(bytes, count);
            // Counted as it is hashed, for progress through TakeBytesDone.
            bytesDone_ += static_cast<std::int64_t>(count);
        };
        return ForEachPieceOfStream(*stream, hash, [&] { return !GivesUp(index); });
    };
    try {
        // One pass over the file serves every algorithm, and the result goes in hexes instead of
        // hex.
        if (item.everyAlgorithm) {
            TEveryIncrementalDigest every;
            givenUp = !readThrough(every);
            if (!givenUp)
                outcome.hexes = every.FinalHex();
        } else {
            const std::unique_ptr<TIncrementalDigest> digest = NewIncrementalDigest(item.algorithm);
            givenUp = !readThrough(*digest);
            if (!givenUp)
                outcome.hex = digest->FinalHex();
        }
    } catch (...) {
        // A read failure replaces the outcome; the stream is still closed and released below.
        outcome = Failure(TDigestOutcome::TKind::ReadFailed, std::current_exception());
    }
    // Closed before its entry can show, so the file is free again when the user sees it listed.
    stream.reset();
    Released(index);
    // A given-up item gets no outcome, and its entry stays Opened.
    if (!givenUp)
        Finish(index, std::move(outcome));
}

void TDigestRun::MarkOpened(int index) {
    {
        std::lock_guard lock(mutex_);
        entries_[static_cast<std::size_t>(index)].state = TState::Opened;
    }
    news_.notify_all();
}

void TDigestRun::Finish(int index, TDigestOutcome outcome) {
    bool settledNow = false;
    {
        // settled_ counts the leading Finished entries: with 0 and 2 finished it is 1, and when 1
        // finishes it becomes 3.
        std::lock_guard lock(mutex_);
        const bool failed = outcome.kind != TDigestOutcome::TKind::Digest;
        Entry& entry = entries_[static_cast<std::size_t>(index)];
        entry.state = TState::Finished;
        entry.outcome = std::move(outcome);
        // Items after the first failure are of no use any more: their workers give them up.
        if (failed && options_.failures == TDigestFailures::StopAtFirst && index < limit_)
            limit_ = index + 1;
        while (settled_ < static_cast<int>(entries_.size()) &&
               entries_[static_cast<std::size_t>(settled_)].state == TState::Finished) {
            ++settled_;
        }
        // onSettled is due once, the first time every entry up to limit_ has finished.
        if (settled_ >= limit_ && !settledTold_)
            settledNow = settledTold_ = true;
    }
    news_.notify_all();
    // Called after the lock is released, so the callback can call this run's locking methods
    // without deadlock.
    if (settledNow && options_.onSettled)
        options_.onSettled();
}

bool TDigestRun::FrontReady() const {
    // Only called with mutex_ held, as WaitForNews' predicate.
    if (stopping_ || front_ >= limit_)
        return true;
    const Entry& entry = entries_[static_cast<std::size_t>(front_)];
    // Ready when the front entry has finished, or has opened and its Opened event has not been
    // taken yet.
    return entry.state == TState::Finished || (entry.state == TState::Opened && !frontOpenedTaken_);
}

std::optional<TDigestEvent> TDigestRun::Take() {
    std::lock_guard lock(mutex_);
    if (stopping_ || front_ >= limit_)
        return std::nullopt;
    Entry& entry = entries_[static_cast<std::size_t>(front_)];
    if (entry.state == TState::Waiting)
        return std::nullopt;
    const bool opened =
        entry.state == TState::Opened || entry.outcome.kind != TDigestOutcome::TKind::OpenFailed;
    if (opened && !frontOpenedTaken_) {
        frontOpenedTaken_ = true;
        return TDigestEvent{TDigestEvent::TKind::Opened, front_, {}};
    }
    if (entry.state != TState::Finished)
        return std::nullopt;
    TDigestEvent event{TDigestEvent::TKind::Finished, front_, std::move(entry.outcome)};
    // The front moves on only after its Finished event, which keeps every event in list order.
    ++front_;
    frontOpenedTaken_ = false;
    return event;
}

bool TDigestRun::Done() const {
    std::lock_guard lock(mutex_);
    // Becomes true once the last Finished event up to limit_ has been taken, or at Stop.
    return stopping_ || front_ >= limit_;
}

void TDigestRun::WaitForNews(std::chrono::milliseconds most) {
    std::unique_lock lock(mutex_);
    // Returns early when Take has something for the front, otherwise after most.
    news_.wait_for(lock, most, [this] { return FrontReady(); });
}

std::int64_t TDigestRun::TakeBytesDone() {
    // Gives the bytes hashed since the last call: totals of 1000 and then 1600 return 1000 and
    // then 600.
    const std::int64_t done = bytesDone_;
    const std::int64_t news = done - bytesTaken_;
    bytesTaken_ = done;
    return news;
}

int DigestThreadCount(int cores, bool seekPenalty, int items, int wanted) {
    // A requested count is used as it is; otherwise cores is held between 1 and 8, and a drive
    // with a seek penalty gets one thread.
    int threads = wanted > 0 ? wanted : std::clamp(cores, 1, kMostThreads);
    if (seekPenalty && wanted <= 0)
        threads = 1;
    // Never more threads than items: 12 cores, no penalty, 5 items and no request give 8 and then
    // 5.
    return std::clamp(threads, 1, std::max(items, 1));
}

void RunDigests(std::vector<TDigestItem> items, const StreamOpener& open, TDigestRunOptions options,
                const std::function<void(TDigestRun&)>& wait, TProgress& progress,
                const std::function<void(TDigestEvent&)>& onEvent) {
    // The run is destroyed on every return, which stops and joins its workers, also when onEvent
    // throws.
    TDigestRun run(std::move(items), open, std::move(options));
    for (;;) {
        // Every ready event is delivered before Done is checked, so the last Finished event always
        // reaches onEvent before the return.
        while (std::optional<TDigestEvent> event = run.Take())
            onEvent(*event);
        progress.Advance(run.TakeBytesDone());
        if (run.Done())
            return;
        // The caller's wait replaces the default 20 ms wait for news.
        if (wait)
            wait(run);
        else
            run.WaitForNews(kDefaultWait);
    }
}
