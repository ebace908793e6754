#include "files/buffered_stream.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr std::align_val_t kBufferAlignment{64};

// Buffers of streams that have ended, for the next streams to take. A run over many small files
// opens a stream for each: a buffer freshly allocated and freed for every file, between the
// small lasting allocations of what is listed, leaves the heap ever more fragmented (under Wine
// a drop of 20,000 files grew by some 400 MiB, its time spent faulting in fresh pages). A few
// kept buffers serve every stream at once that a run holds.
class TSpareBuffers {
  public:
    char* Take() {
        {
            std::lock_guard lock(mutex_);
            if (!spare_.empty()) {
                char* buffer = spare_.back();
                spare_.pop_back();
                return buffer;
            }
        }
        return new (kBufferAlignment) char[TBufferedReadStream::kBufferSize];
    }
    void Give(char* buffer) {
        {
            std::lock_guard lock(mutex_);
            if (spare_.size() < kMostSpare) {
                try {
                    spare_.push_back(buffer);
                    return;
                } catch (const std::bad_alloc&) {
                }
            }
        }
        ::operator delete[](buffer, kBufferAlignment);
    }

  private:
    // Enough for every file the workers of a run hold at once, lanes included.
    static constexpr std::size_t kMostSpare = 64;
    std::mutex mutex_;
    std::vector<char*> spare_;
};

// Never destroyed, so that a stream that ends while the process exits still finds it.
TSpareBuffers& SpareBuffers() {
    static TSpareBuffers* const spare = new TSpareBuffers;
    return *spare;
}

}  // namespace

void TBufferedReadStream::GiveBackBuffer::operator()(char* p) const {
    SpareBuffers().Give(p);
}

std::int32_t TBufferedReadStream::Read(void* buffer, std::int32_t count) {
    // The common case, a small read inside the buffer, in as few steps as possible.
    // (Not for count 0: before the first fill there is no buffer to copy from.)
    const std::int64_t start = position_ - bufferStart_;
    if (start >= 0 && count > 0 && start + count <= bufferLength_) {
        std::memcpy(buffer, buffer_.get() + start, static_cast<std::size_t>(count));
        position_ += count;
        return count;
    }
    char* dest = static_cast<char*>(buffer);
    std::int32_t done = 0;
    while (done < count) {
        const std::int64_t offset = position_ - bufferStart_;
        if (offset >= 0 && offset < bufferLength_) {
            const auto n = static_cast<std::int32_t>(
                std::min<std::int64_t>(bufferLength_ - offset, count - done));
            std::memcpy(dest + done, buffer_.get() + offset, static_cast<std::size_t>(n));
            done += n;
            position_ += n;
        } else if (count - done >= kBufferSize) {
            // A large request goes straight to the caller's memory.
            const std::int32_t n = ReadAtPosition(dest + done, count - done);
            if (n == 0)
                break;
            done += n;
            position_ += n;
        } else {
            FillBuffer();
            if (bufferLength_ == 0)
                break;
        }
    }
    return done;
}

const char* TBufferedReadStream::Peek(std::int32_t& count) {
    std::int64_t offset = position_ - bufferStart_;
    if (offset < 0 || offset >= bufferLength_) {
        FillBuffer();
        offset = 0;
    }
    count = static_cast<std::int32_t>(bufferLength_ - offset);
    return buffer_.get() + offset;
}

void TBufferedReadStream::FillBuffer() {
    if (!buffer_)
        buffer_.reset(SpareBuffers().Take());
    bufferStart_ = position_;
    bufferLength_ = 0;
    bufferLength_ = ReadAtPosition(buffer_.get(), kBufferSize);
}

std::int32_t TBufferedReadStream::ReadAtPosition(char* dest, std::int32_t count) {
    if (sourceOffset_ != position_) {
        SeekSource(position_);
        sourceOffset_ = position_;
    }
    const std::int32_t n = ReadSource(dest, count);
    sourceOffset_ += n;
    return n;
}
