#include "hashes/stream_pieces.h"

#include <algorithm>

#include "files/buffered_stream.h"

namespace {

// For streams with no buffer of their own: large enough that the call per piece costs nothing
// beside the digest.
constexpr std::int32_t kOwnBufferSize = 16 * 1024;

}  // namespace

TStreamPieces::TStreamPieces(TStream& stream)
    : stream_(stream),
      end_(std::max(stream.Size(), stream.Position())),
      buffered_(dynamic_cast<TBufferedReadStream*>(&stream)) {}

bool TStreamPieces::Next(const std::uint8_t*& bytes, std::size_t& count) {
    if (lent_ > 0) {
        stream_.SetPosition(stream_.Position() + lent_);
        lent_ = 0;
    }
    const std::int64_t left = end_ - stream_.Position();
    if (left <= 0)
        return false;
    std::int32_t got = 0;
    if (buffered_) {
        const char* lent = buffered_->Peek(got);
        got = static_cast<std::int32_t>(std::min<std::int64_t>(got, left));
        if (got <= 0)
            stream_.RaiseReadError(kErrorHandleEof);
        // The stream moves past these bytes only at the next piece, so they stay valid until then.
        lent_ = got;
        bytes = reinterpret_cast<const std::uint8_t*>(lent);
    } else {
        if (!own_)
            own_ = std::make_unique<std::uint8_t[]>(kOwnBufferSize);
        got = stream_.Read(own_.get(),
                           static_cast<std::int32_t>(std::min<std::int64_t>(kOwnBufferSize, left)));
        if (got <= 0)
            stream_.RaiseReadError(kErrorHandleEof);
        bytes = own_.get();
    }
    count = static_cast<std::size_t>(got);
    return true;
}

bool ForEachPieceOfStream(
    TStream& stream, const std::function<void(const std::uint8_t* bytes, std::size_t count)>& take,
    const std::function<bool()>& keepGoing) {
    TStreamPieces pieces(stream);
    const std::uint8_t* bytes = nullptr;
    std::size_t count = 0;
    while (!pieces.AtEnd()) {
        if (keepGoing && !keepGoing())
            return false;
        if (pieces.Next(bytes, count))
            take(bytes, count);
    }
    // Passes over the last piece.
    pieces.Next(bytes, count);
    return true;
}
