#include "files/buffered_stream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
constexpr std::align_val_t kBufferAlignment{64};
}  // namespace

void TBufferedReadStream::AlignedDelete::operator()(char* p) const {
    ::operator delete[](p, kBufferAlignment);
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
        buffer_.reset(new (kBufferAlignment) char[kBufferSize]);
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
