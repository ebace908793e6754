#include "digest/stream_pieces.h"

#include <algorithm>

#include "files/buffered_stream.h"

bool ForEachPieceOfStream(
    TStream& stream, const std::function<void(const std::uint8_t* bytes, std::size_t count)>& take,
    const std::function<bool()>& keepGoing) {
    const std::int64_t end = std::max(stream.Size(), stream.Position());
    auto* const buffered = dynamic_cast<TBufferedReadStream*>(&stream);
    // For streams with no buffer of their own: large enough that the call per piece costs
    // nothing beside the digest, small enough for any thread's stack.
    std::uint8_t own[16 * 1024];
    std::int64_t left;
    while ((left = end - stream.Position()) > 0) {
        if (keepGoing && !keepGoing())
            return false;
        std::int32_t count = 0;
        if (buffered) {
            const char* lent = buffered->Peek(count);
            count = static_cast<std::int32_t>(std::min<std::int64_t>(count, left));
            if (count <= 0)
                stream.RaiseReadError(kErrorHandleEof);
            // The lent bytes are taken before the stream moves on from them.
            take(reinterpret_cast<const std::uint8_t*>(lent), static_cast<std::size_t>(count));
            stream.SetPosition(stream.Position() + count);
        } else {
            count = stream.Read(
                own, static_cast<std::int32_t>(std::min<std::int64_t>(sizeof own, left)));
            if (count <= 0)
                stream.RaiseReadError(kErrorHandleEof);
            take(own, static_cast<std::size_t>(count));
        }
    }
    return true;
}
