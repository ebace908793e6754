/*
 * Hands out byte ranges: from the head when they fit there, otherwise through readAt under a read
 * budget, keeping each piece in a deque so the views it returns stay valid.
 */
#include "phototime/file_bytes.h"

TFileBytes::TFileBytes(std::string_view head, std::uint64_t fileSize, TReadAt readAt)
    : head_(head),
      fileSize_(fileSize < head.size() ? head.size() : fileSize),
      readAt_(std::move(readAt)) {}

std::optional<std::string_view> TFileBytes::At(std::uint64_t offset, std::uint64_t length) {
    // Compared by subtraction, so offset + length cannot overflow.
    if (offset > fileSize_ || length > fileSize_ - offset)
        return std::nullopt;
    if (offset + length <= head_.size())
        return head_.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    if (!readAt_ || length > kMaxPieceBytes || reads_ >= kMaxPieceReads) {
        outOfReach_ = true;
        return std::nullopt;
    }
    ++reads_;
    std::string piece = readAt_(offset, static_cast<std::size_t>(length));
    // A file that shrank under the reader is as short as what it gave.
    if (piece.size() != length)
        return std::nullopt;
    return std::string_view(pieces_.emplace_back(std::move(piece)));
}
