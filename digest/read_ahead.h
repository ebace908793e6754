#pragma once
// Reading a file ahead of its digest: while one buffer is hashed, a reader thread fills the next
// ones, so that a file costs the longer of its reading and its hashing rather than their sum.
// One object serves one worker for many files, one after another; its memory is its ring of
// buffers, whatever the size of the files.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/stream.h"

class TReadAhead {
  public:
    // Bytes are handed on in order, in pieces of at most bufferSize.
    using Consumer = std::function<void(const std::uint8_t* bytes, std::size_t count)>;

    explicit TReadAhead(std::int32_t bufferSize = 1 << 20, int bufferCount = 4);
    ~TReadAhead();
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // Reads the length bytes of stream from where it stands and hands them to consume. Between
    // pieces, keepGoing may say to give up: Read then returns false. Raises what the stream
    // raised, or the stream's read error (ERROR_HANDLE_EOF) when it ends before length bytes;
    // consume has then had every byte read before it. The stream is not touched once Read
    // returns, whichever way. A file that fits in one buffer is read on the caller's thread.
    bool Read(TStream& stream, std::int64_t length, const Consumer& consume,
              const std::function<bool()>& keepGoing);

  private:
    void ReaderLoop();
    // Reads count bytes into dest; raises when the stream ends sooner.
    static void ReadWhole(TStream& stream, std::uint8_t* dest, std::int32_t count);
    std::uint8_t* Slot(std::int64_t number) const {
        return buffers_.get() + static_cast<std::size_t>(number % bufferCount_) * bufferSize_;
    }

    struct AlignedDelete {
        void operator()(std::uint8_t* p) const;
    };
    const std::int32_t bufferSize_;
    const int bufferCount_;
    std::unique_ptr<std::uint8_t[], AlignedDelete> buffers_;
    std::int32_t sizes_[16] = {};  // bytes in each slot

    // Shared with the reader thread, which is made at the first file larger than one buffer.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread reader_;
    TStream* stream_ = nullptr;  // the file being read; null while the reader has no work
    std::int64_t left_ = 0;      // bytes the reader has still to read
    std::int64_t produced_ = 0, consumed_ = 0;  // slots filled and handed on, since the start
    bool cancel_ = false, quit_ = false;
    std::exception_ptr error_;
};
