#pragma once
// Reads a stream from its position to its end in pieces, for a digest that takes its message in
// pieces of any size.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "files/stream.h"

class TBufferedReadStream;

// Lends a stream's bytes from its position to its size, a piece at a time. A buffered stream
// lends its own buffer, so its bytes are not copied; another stream is read into a buffer of the
// reader's own.
class TStreamPieces {
  public:
    explicit TStreamPieces(TStream& stream);
    TStreamPieces(const TStreamPieces&) = delete;
    TStreamPieces& operator=(const TStreamPieces&) = delete;

    // The next piece, or false at the end, where the stream then stands. The piece lent before
    // is passed over first, and its bytes are no longer valid. Raises EReadError
    // (ERROR_HANDLE_EOF) where the stream delivers less than its size says.
    bool Next(const std::uint8_t*& bytes, std::size_t& count);
    // The piece lent last was the last one.
    bool AtEnd() const { return stream_.Position() + lent_ >= end_; }

  private:
    TStream& stream_;
    const std::int64_t end_;
    TBufferedReadStream* const buffered_;
    std::int32_t lent_ = 0;  // bytes of the buffered stream lent and not yet passed over
    std::unique_ptr<std::uint8_t[]> own_;
};

// Hands take every byte from the stream's position to its size, in order, and leaves the stream
// at its end, as TStreamPieces lends them. Raises as TStreamPieces does. Before each piece,
// keepGoing (when given) may say to give up: the function then returns false.
bool ForEachPieceOfStream(
    TStream& stream, const std::function<void(const std::uint8_t* bytes, std::size_t count)>& take,
    const std::function<bool()>& keepGoing = nullptr);
