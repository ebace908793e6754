#pragma once
// A file's bytes as the photo readers see them: its head, handed in whole, and further pieces
// that the caller reads on request. The readers ask only for the few pieces they need (a
// video's header box behind its data, a HEIC's Exif item), never the whole file, and every
// request is checked against the file's size and a budget, so that no stranger's offset or
// length makes them read much or for long.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// How much of a file's start a caller hands in: where cameras, phones and editors put the date.
inline constexpr std::size_t kPhotoHeadBytes = 256u << 10;
// The most a reader asks for in one piece, and the most pieces it asks for in one file.
inline constexpr std::size_t kMaxPieceBytes = 256u << 10;
inline constexpr int kMaxPieceReads = 64;

// Reads length bytes at offset of the file (fewer only at its end); throws on a read error.
using TReadAt = std::function<std::string(std::uint64_t offset, std::size_t length)>;

class TFileBytes {
  public:
    // head: the file's first bytes (all of them for a file no longer than the head). fileSize:
    // the whole file's length. readAt may be empty: then only the head can be read.
    TFileBytes(std::string_view head, std::uint64_t fileSize, TReadAt readAt = {});

    std::uint64_t Size() const { return fileSize_; }
    std::string_view Head() const { return head_; }

    // Exactly length bytes at offset, or nothing when they lie past the file's end or past
    // what the head and the budget can give. The view lives as long as this object.
    std::optional<std::string_view> At(std::uint64_t offset, std::uint64_t length);

    // Whether a request was refused for the budget (or for lack of readAt) rather than for the
    // file's end: the reason a reader gives then is that the date lies too far in.
    bool OutOfReach() const { return outOfReach_; }

  private:
    std::string_view head_;
    std::uint64_t fileSize_;
    TReadAt readAt_;
    int reads_ = 0;
    bool outOfReach_ = false;
    std::deque<std::string> pieces_;  // a deque: views into earlier pieces stay valid
};
