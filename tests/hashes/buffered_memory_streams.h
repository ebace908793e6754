#pragma once
// Buffered streams over bytes that the tests make up, so that digests read them the way they read
// files: whole blocks lent from the stream's buffer.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "files/buffered_stream.h"

// A buffered stream over bytes in memory whose source delivers at most piece bytes per read, so
// that whole blocks lie in its buffer at any offset and a block may straddle two fills.
class PiecewiseStream final : public TBufferedReadStream {
  public:
    PiecewiseStream(std::string bytes, std::int32_t piece)
        : bytes_(std::move(bytes)), piece_(piece) {}
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }

  private:
    void SeekSource(std::int64_t offset) override { offset_ = static_cast<std::size_t>(offset); }
    std::int32_t ReadSource(char* dest, std::int32_t count) override {
        const std::size_t n =
            std::min({bytes_.size() - std::min(offset_, bytes_.size()),
                      static_cast<std::size_t>(count), static_cast<std::size_t>(piece_)});
        std::memcpy(dest, bytes_.data() + offset_, n);
        offset_ += n;
        return static_cast<std::int32_t>(n);
    }
    std::string bytes_;
    std::int32_t piece_;
    std::size_t offset_ = 0;
};

// Zero bytes through a buffer, never held whole: a stream whose size says size and whose source
// delivers the first delivered of them.
class BufferedZeros final : public TBufferedReadStream {
  public:
    explicit BufferedZeros(std::int64_t size) : BufferedZeros(size, size) {}
    BufferedZeros(std::int64_t size, std::int64_t delivered) : size_(size), delivered_(delivered) {}
    std::int64_t Size() const override { return size_; }

  private:
    void SeekSource(std::int64_t offset) override { offset_ = offset; }
    std::int32_t ReadSource(char* dest, std::int32_t count) override {
        const auto n =
            static_cast<std::int32_t>(std::min<std::int64_t>(delivered_ - offset_, count));
        std::memset(dest, 0, static_cast<std::size_t>(n));
        offset_ += n;
        return n;
    }
    std::int64_t size_, delivered_;
    std::int64_t offset_ = 0;
};

inline std::string RandomBytes(std::size_t n, std::mt19937& random) {
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(random() & 0xFF);
    return s;
}
