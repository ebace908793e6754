#pragma once
// A read stream that serves small reads from a buffer of its own, so that a caller reading 64
// bytes at a time does not reach the system for each. Subclasses supply the raw source.
#include <memory>

#include "files/stream.h"

class TBufferedReadStream : public TStream {
  public:
    static constexpr std::int32_t kBufferSize = 128 * 1024;

    std::int64_t Position() const final { return position_; }
    void SetPosition(std::int64_t position) final { position_ = position; }
    std::int32_t Read(void* buffer, std::int32_t count) final;

    // The bytes buffered from the position on, without copying them; when none are, first reads
    // the next buffer's worth from the source. count gets their number: 0 at the end of the
    // source, and at most kBufferSize. They stay valid until the stream is next read or moved;
    // the caller moves past what it used with SetPosition.
    const char* Peek(std::int32_t& count);

  protected:
    TBufferedReadStream() = default;

    // Moves the source to offset; raises on failure.
    virtual void SeekSource(std::int64_t offset) = 0;
    // Reads up to count bytes where the source stands; 0 at its end; raises on failure.
    virtual std::int32_t ReadSource(char* dest, std::int32_t count) = 0;

  private:
    // Reads the buffer's worth from the position on; bufferLength_ is 0 at the end.
    void FillBuffer();
    std::int32_t ReadAtPosition(char* dest, std::int32_t count);

    // Aligned to cache lines, so that a digest's 64-byte blocks each take one line; given back
    // for the next stream when this one ends, rather than freed.
    struct GiveBackBuffer {
        void operator()(char* p) const;
    };
    std::unique_ptr<char[], GiveBackBuffer> buffer_;  // taken by the first read that needs it
    std::int64_t bufferStart_ = 0;                   // source offset of buffer_[0]
    std::int32_t bufferLength_ = 0;
    std::int64_t position_ = 0;      // where the caller stands
    std::int64_t sourceOffset_ = 0;  // where the source stands
};
