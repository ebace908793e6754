/*
 * Hands a stream's bytes to a consumer in order. A file of at most one buffer is read on the
 * caller's thread. A longer one is read by a single reader thread into a ring of bufferCount_
 * slots while the caller consumes the filled ones. produced_ and consumed_ count slots from the
 * start of the file, and slot n lives at index n % bufferCount_. mutex_ guards the shared fields,
 * and changed_ wakes either side. The reader clears stream_ once it is done, has failed or was
 * cancelled, and Read waits for that before it returns.
 */
#include "digest/read_ahead.h"

#include <algorithm>
#include <chrono>
#include <new>

namespace {

constexpr std::align_val_t kAlignment{64};  // each 64-byte block in one cache line
// How long the caller waits for a piece before it asks keepGoing again.
constexpr std::chrono::milliseconds kPatience{20};

}  // namespace

void TReadAhead::AlignedDelete::operator()(std::uint8_t* p) const {
    ::operator delete[](p, kAlignment);
}

// The count is clamped to 2..16 because sizes_ has 16 entries; for example, 20 becomes 16 and 1
// becomes 2.
TReadAhead::TReadAhead(std::int32_t bufferSize, int bufferCount)
    : bufferSize_(bufferSize),
      bufferCount_(std::clamp(bufferCount, 2, 16)),
      buffers_(new (kAlignment) std::uint8_t[static_cast<std::size_t>(bufferSize_) *
                                             static_cast<std::size_t>(bufferCount_)]) {}

TReadAhead::~TReadAhead() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that the reader's wait predicate cannot miss it.
        quit_ = true;
    }
    changed_.notify_all();
    if (reader_.joinable())
        reader_.join();
}

void TReadAhead::ReadWhole(TStream& stream, std::uint8_t* dest, std::int32_t count) {
    std::int32_t done = 0;
    while (done < count) {
        const std::int32_t n = stream.Read(dest + done, count - done);
        // The size said there was more: a file cut short while it was read, or a device that
        // delivers less than it announces.
        if (n <= 0)
            stream.RaiseReadError(kErrorHandleEof);
        done += n;
    }
}

bool TReadAhead::Read(TStream& stream, std::int64_t length, const Consumer& consume,
                      const std::function<bool()>& keepGoing) {
    // Zero or negative lengths take this path as well, and consume then gets a count of 0.
    if (length <= bufferSize_) {
        const auto count = static_cast<std::int32_t>(std::max<std::int64_t>(length, 0));
        ReadWhole(stream, buffers_.get(), count);
        consume(buffers_.get(), static_cast<std::size_t>(count));
        return true;
    }

    std::unique_lock lock(mutex_);
    stream_ = &stream;
    left_ = length;
    // Slot numbers restart at 0 for each file.
    produced_ = consumed_ = 0;
    cancel_ = false;
    error_ = nullptr;
    // The thread is made once and serves every later file.
    if (!reader_.joinable())
        reader_ = std::thread([this] { ReaderLoop(); });
    changed_.notify_all();

    // Whatever ends the reading, the reader lets go of the stream before Read returns.
    struct LetGo {
        TReadAhead& self;
        std::unique_lock<std::mutex>& lock;
        // Runs on every exit: true, false, or an exception from keepGoing, from consume or from
        // the rethrow. An exception from consume leaves the lock released, hence the owns_lock
        // check.
        ~LetGo() {
            if (!lock.owns_lock())
                lock.lock();
            self.cancel_ = true;
            self.changed_.notify_all();
            self.changed_.wait(lock, [this] { return self.stream_ == nullptr; });
        }
    } letGo{*this, lock};

    std::int64_t handedOn = 0;
    while (handedOn < length) {
        if (!keepGoing())
            return false;
        // The ring is empty. A reader that stopped with an error passes it on. Otherwise the wait
        // is bounded so that keepGoing is asked again even while the reader is slow.
        if (consumed_ == produced_) {
            if (stream_ == nullptr && error_)
                std::rethrow_exception(error_);
            changed_.wait_for(lock, kPatience);
            continue;
        }
        const std::int64_t slot = consumed_;
        // The lock is released during consume so the reader can fill other slots. This slot cannot
        // be refilled until consumed_ moves past it. For example, with 4 slots, slot 5 is index 1
        // and is reused only as slot 9.
        lock.unlock();
        const std::int32_t count = sizes_[slot % bufferCount_];
        consume(Slot(slot), static_cast<std::size_t>(count));
        handedOn += count;
        lock.lock();
        ++consumed_;
        changed_.notify_all();
    }
    return true;
}

void TReadAhead::ReaderLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || stream_ != nullptr; });
        if (quit_)
            return;
        while (left_ > 0 && !cancel_ && !quit_) {
            // The ring is full: the reader waits until the caller hands a slot on.
            if (produced_ - consumed_ >= bufferCount_) {
                changed_.wait(lock);
                continue;
            }
            const std::int64_t slot = produced_;
            const auto count =
                static_cast<std::int32_t>(std::min<std::int64_t>(left_, bufferSize_));
            TStream& stream = *stream_;
            // The read runs without the lock. The stream was taken from stream_ before the lock
            // was released.
            lock.unlock();
            std::exception_ptr error;
            try {
                ReadWhole(stream, Slot(slot), count);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (error) {
                error_ = error;
                // Breaking out clears stream_, which together with error_ tells Read to rethrow.
                break;
            }
            sizes_[slot % bufferCount_] = count;
            left_ -= count;
            ++produced_;
            changed_.notify_all();
        }
        // Done, failed or given up: the stream is the caller's again.
        stream_ = nullptr;
        changed_.notify_all();
    }
}
