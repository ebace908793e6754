/*
 * Turns a file's bytes into checked numbers and ranges. BigEndian and LittleEndian fold up to
 * eight bytes into an integer. NeedBytes asks the file for a range only after checking it against
 * the end of the structure that holds it. TFieldCursor walks bytes already read, throwing before
 * any field that would pass their end.
 */
#include "phototime/byte_reading.h"

#include <string>

#include "phototime/taken_moment.h"

std::uint64_t BigEndian(std::string_view bytes, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

std::uint64_t LittleEndian(std::string_view bytes, std::size_t size) {
    std::uint64_t value = 0;
    // Counts i down from size - 1 to 0, so the last byte is the most significant: bytes 01 02 give
    // 0x0201. A size of 0 gives 0.
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

std::string_view NeedBytes(TFileBytes& file, std::uint64_t offset, std::uint64_t length,
                           std::uint64_t end, std::string_view broken) {
    // Compares length with end - offset once offset is known to be at most end, so offset + length
    // is never formed and cannot overflow. For example, with end 1000, offset 990 and length 20,
    // the call fails; when the file is 1000 bytes long, the reason is kCutShort.
    if (offset > end || length > end - offset)
        throw ETakenMomentError(std::string(end >= file.Size() ? kCutShort : broken));
    if (const auto bytes = file.At(offset, length))
        return *bytes;
    throw ETakenMomentError(std::string(file.OutOfReach() ? kDateOutOfReach : kCutShort));
}

std::uint64_t TFieldCursor::Field(std::size_t size) {
    return BigEndian(Take(size), size);
}

// The size check comes before the view is cut, so a short payload throws broken_ and leaves bytes_
// unchanged.
std::string_view TFieldCursor::Take(std::size_t size) {
    if (size > bytes_.size())
        throw ETakenMomentError(std::string(broken_));
    const std::string_view taken = bytes_.substr(0, size);
    bytes_.remove_prefix(size);
    return taken;
}
