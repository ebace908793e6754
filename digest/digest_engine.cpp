#include "digest/digest_engine.h"

#include <algorithm>

#include "digest/digests.h"
#include "digest/md5_lanes.h"
#include "digest/stream_pieces.h"
#include "framework/exceptions.h"
#include "framework/progress.h"

namespace {

// How long the caller's default wait lasts before progress gets its turn.
constexpr std::chrono::milliseconds kDefaultWait{20};
constexpr int kMostThreads = 8;

}  // namespace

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
    const int threads = std::clamp(options_.threads, 1, std::max(1, limit_.load()));
    lanesPerWorker_ = (limit_ + threads - 1) / threads;
    try {
        for (int i = 0; i < threads && !items_.empty(); ++i)
            workers_.emplace_back([this] { Work(); });
    } catch (...) {
        Stop();
        for (std::thread& worker : workers_)
            worker.join();
        throw;
    }
}

TDigestRun::~TDigestRun() {
    Stop();
    for (std::thread& worker : workers_)
        worker.join();
}

void TDigestRun::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    news_.notify_all();
}

void TDigestRun::Work() {
    // Several files at once only where a lane transform pays here, timed at the first digest;
    // a lone file keeps the one-message transform.
    const bool anyMd5 = std::any_of(items_.begin(), items_.end(), [](const TDigestItem& item) {
        return item.algorithm == TDigestAlgorithm::Md5;
    });
    if (anyMd5 && items_.size() > 1) {
        const TMd5LaneKernels kernels = Md5LaneKernels();
        if (kernels.count > 0)
            return WorkInLanes(kernels);
    }
    for (int index; (index = Claim()) >= 0;) {
        Digest(index);
        Release(index);
    }
}

int TDigestRun::Claim(bool mayWait) {
    std::unique_lock lock(mutex_);
    if (stopping_ || next_ >= limit_)
        return kNoneLeft;
    const int index = next_;
    const std::string& name = items_[static_cast<std::size_t>(index)].name;
    if (!mayWait && inHand_.count(name) > 0)
        return kNameInHand;
    ++next_;
    // Only items taken before this one are waited for, so waits never go round in a circle.
    news_.wait(lock, [&] { return GivesUp(index) || inHand_.count(name) == 0; });
    if (GivesUp(index))
        return kNoneLeft;
    inHand_.insert(name);
    return index;
}

void TDigestRun::Release(int index) {
    {
        std::lock_guard lock(mutex_);
        inHand_.erase(inHand_.find(items_[static_cast<std::size_t>(index)].name));
    }
    news_.notify_all();
}

std::unique_ptr<TStream> TDigestRun::OpenItem(int index, std::exception_ptr& failure) {
    try {
        return open_(items_[static_cast<std::size_t>(index)].name);
    } catch (...) {
        failure = std::current_exception();
        return nullptr;
    }
}

void TDigestRun::Digest(int index) {
    const TDigestItem& item = items_[static_cast<std::size_t>(index)];
    std::exception_ptr failure;
    std::unique_ptr<TStream> stream = OpenItem(index, failure);
    if (!stream) {
        Finish(index, Failure(TDigestOutcome::TKind::OpenFailed, failure));
        return;
    }
    MarkOpened(index);
    TDigestOutcome outcome;
    try {
        const std::unique_ptr<TIncrementalDigest> digest = NewIncrementalDigest(item.algorithm);
        stream->SetPosition(0);
        const auto hash = [&](const std::uint8_t* bytes, std::size_t count) {
            digest->Update(bytes, count);
            bytesDone_ += static_cast<std::int64_t>(count);
        };
        // A piece at a time (the file stream's own buffer, which the hash finds in the cache of
        // the core that filled it), so that a worker gives up within a piece. Reading ahead is
        // the system's, through the sequential-scan hint the files are opened with.
        if (!ForEachPieceOfStream(*stream, hash, [&] { return !GivesUp(index); }))
            return;  // given up: never reported
        outcome.hex = digest->FinalHex();
    } catch (...) {
        outcome = Failure(TDigestOutcome::TKind::ReadFailed, std::current_exception());
    }
    // Closed before its entry can show, so the file is free again when the user sees it listed.
    stream.reset();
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
        if (settled_ >= limit_ && !settledTold_)
            settledNow = settledTold_ = true;
    }
    news_.notify_all();
    if (settledNow && options_.onSettled)
        options_.onSettled();
}

bool TDigestRun::FrontReady() const {
    if (stopping_ || front_ >= limit_)
        return true;
    const Entry& entry = entries_[static_cast<std::size_t>(front_)];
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
    ++front_;
    frontOpenedTaken_ = false;
    return event;
}

bool TDigestRun::Done() const {
    std::lock_guard lock(mutex_);
    return stopping_ || front_ >= limit_;
}

void TDigestRun::WaitForNews(std::chrono::milliseconds most) {
    std::unique_lock lock(mutex_);
    news_.wait_for(lock, most, [this] { return FrontReady(); });
}

std::int64_t TDigestRun::TakeBytesDone() {
    const std::int64_t done = bytesDone_;
    const std::int64_t news = done - bytesTaken_;
    bytesTaken_ = done;
    return news;
}

int DigestThreadCount(int cores, bool seekPenalty, int items, int wanted) {
    int threads = wanted > 0 ? wanted : std::clamp(cores, 1, kMostThreads);
    if (seekPenalty && wanted <= 0)
        threads = 1;
    return std::clamp(threads, 1, std::max(items, 1));
}

void RunDigests(std::vector<TDigestItem> items, const StreamOpener& open, TDigestRunOptions options,
                const std::function<void(TDigestRun&)>& wait, TProgress& progress,
                const std::function<void(TDigestEvent&)>& onEvent) {
    TDigestRun run(std::move(items), open, std::move(options));
    for (;;) {
        while (std::optional<TDigestEvent> event = run.Take())
            onEvent(*event);
        progress.Advance(run.TakeBytesDone());
        if (run.Done())
            return;
        if (wait)
            wait(run);
        else
            run.WaitForNews(kDefaultWait);
    }
}
