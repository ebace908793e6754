#pragma once
// What every photo reader needs to take numbers out of a stranger's bytes: integers of either
// byte order from views it has checked the length of, and requests for a range of the file
// that fail with the reason the user sees.
#include <cstdint>
#include <string_view>

#include "phototime/file_bytes.h"

inline constexpr std::string_view kBrokenFile = "ファイルの構造が壊れています";
inline constexpr std::string_view kBrokenExif = "Exif 情報が壊れています";
inline constexpr std::string_view kCutShort = "ファイルが途中で切れています";
inline constexpr std::string_view kDateOutOfReach =
    "撮影日時の情報がファイルの奥にあり、読み取れません";

// An unsigned integer of size bytes (at most 8) at the start of bytes, which holds them.
std::uint64_t BigEndian(std::string_view bytes, std::size_t size);
std::uint64_t LittleEndian(std::string_view bytes, std::size_t size);

// Exactly length bytes at offset that lie before end (an offset in the file, the end of the
// box, segment or Exif block the reader is in). Throws ETakenMomentError with `broken` when
// they pass end, kCutShort when they pass the file's end, kDateOutOfReach when the file's
// budget of reads is spent.
std::string_view NeedBytes(TFileBytes& file, std::uint64_t offset, std::uint64_t length,
                           std::uint64_t end, std::string_view broken = kBrokenFile);

// Big-endian fields one after another in bytes that are already read (a box's payload), each
// checked to be there: a field past the end throws ETakenMomentError with `broken`.
class TFieldCursor {
  public:
    explicit TFieldCursor(std::string_view bytes, std::string_view broken = kBrokenFile)
        : bytes_(bytes), broken_(broken) {}
    // An unsigned field of size bytes (0 to 8; a field of 0 bytes is 0).
    std::uint64_t Field(std::size_t size);
    std::string_view Take(std::size_t size);
    std::string_view Rest() const { return bytes_; }

  private:
    std::string_view bytes_;
    std::string_view broken_;
};
