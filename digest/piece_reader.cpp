#include "digest/piece_reader.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::align_val_t kAlignment{64};  // each 64-byte block in one cache line

}  // namespace

void TPieceReader::AlignedDelete::operator()(std::uint8_t* p) const {
    ::operator delete[](p, kAlignment);
}

TPieceReader::TPieceReader(std::int32_t bufferSize)
    : bufferSize_(std::max(bufferSize, 1)),
      buffer_(new (kAlignment) std::uint8_t[static_cast<std::size_t>(bufferSize_)]) {}

bool TPieceReader::Read(TStream& stream, std::int64_t length, const Consumer& consume,
                        const std::function<bool()>& keepGoing) {
    for (std::int64_t left = std::max<std::int64_t>(length, 0);;) {
        if (!keepGoing())
            return false;
        const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(left, bufferSize_));
        for (std::int32_t done = 0; done < count;) {
            const std::int32_t n = stream.Read(buffer_.get() + done, count - done);
            // The size said there was more: a file cut short while it was read, or a device
            // that delivers less than it announces.
            if (n <= 0)
                stream.RaiseReadError(kErrorHandleEof);
            done += n;
        }
        consume(buffer_.get(), static_cast<std::size_t>(count));
        left -= count;
        if (left == 0)
            return true;
    }
}
