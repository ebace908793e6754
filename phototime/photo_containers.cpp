/*
 * Finds the Exif block of a JPEG, PNG or WebP file and reads its taken moment through
 * TakenMomentFromTiff. The LooksLike functions test only the head's signature. Each walker then
 * steps over segments or chunks by their stated lengths, at most kMaxSegments of them, reading
 * just their headers through NeedBytes. A walker that reaches its end marker, its limit or, for
 * WebP, the RIFF's end without finding an Exif block throws kNoTakenDate.
 */
#include "phototime/photo_containers.h"

#include <algorithm>
#include <string>

#include "phototime/byte_reading.h"
#include "phototime/exif_times.h"

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::string_view kExifPrefix("Exif\0\0", 6);

// The Exif block at [start, end): past "Exif\0\0" when it starts so.
TTakenMoment ExifBlockTakenMoment(TFileBytes& file, std::uint64_t start, std::uint64_t end) {
    // Without the prefix, the block is read as a TIFF structure from its first byte.
    if (end - start >= kExifPrefix.size() &&
        NeedBytes(file, start, kExifPrefix.size(), end) == kExifPrefix)
        start += kExifPrefix.size();
    return TakenMomentFromTiff(file, start, end);
}

}  // namespace

bool LooksLikeJpeg(std::string_view head) {
    return head.starts_with("\xFF\xD8\xFF");
}

bool LooksLikePng(std::string_view head) {
    return head.starts_with(kPngSignature);
}

bool LooksLikeWebp(std::string_view head) {
    return head.size() >= 12 && head.starts_with("RIFF") && head.substr(8, 4) == "WEBP";
}

TTakenMoment JpegTakenMoment(TFileBytes& file) {
    const std::uint64_t end = file.Size();
    // Starts past the FF D8 start marker.
    std::uint64_t at = 2;
    for (std::size_t i = 0; i < kMaxSegments; ++i) {
        const std::string_view marker = NeedBytes(file, at, 2, end);
        if (marker[0] != '\xFF')
            throw ETakenMomentError(std::string(kBrokenFile));
        const auto code = static_cast<unsigned char>(marker[1]);
        if (code == 0xFF) {  // a fill byte
            // Stepping one byte lets a run of fill bytes pass, each one counting toward
            // kMaxSegments.
            ++at;
            continue;
        }
        if (code == 0xDA || code == 0xD9)  // the scan, or the image's end: no Exif before it
            break;
        if (code == 0x01 || code == 0xD8 || (code >= 0xD0 && code <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker: length 16 at 100 ends the
        // segment at 118.
        const auto length = BigEndian(NeedBytes(file, at + 2, 2, end), 2);
        if (length < 2)
            throw ETakenMomentError(std::string(kBrokenFile));
        const std::uint64_t segmentEnd = at + 2 + length;
        if (code == 0xE1 && length >= 2 + kExifPrefix.size() &&
            NeedBytes(file, at + 4, kExifPrefix.size(), end) == kExifPrefix)
            return TakenMomentFromTiff(file, at + 4 + kExifPrefix.size(), segmentEnd);
        at = segmentEnd;
    }
    throw ETakenMomentError(std::string(kNoTakenDate));
}

TTakenMoment PngTakenMoment(TFileBytes& file) {
    const std::uint64_t end = file.Size();
    std::uint64_t at = kPngSignature.size();
    for (std::size_t i = 0; i < kMaxSegments; ++i) {
        const std::string_view header = NeedBytes(file, at, 8, end);
        const std::uint64_t length = BigEndian(header, 4);
        const std::string_view type = header.substr(4, 4);
        if (type == "IEND")
            break;
        // The chunk, its length and its CRC must lie in the file.
        if (length > end - at - 8 || end - at - 8 - length < 4)
            throw ETakenMomentError(std::string(kCutShort));
        if (type == "eXIf")
            return ExifBlockTakenMoment(file, at + 8, at + 8 + length);
        // Steps over the 8-byte header, the data and the 4-byte CRC: length 10 at 33 leads to the
        // next chunk at 55.
        at += 12 + length;
    }
    throw ETakenMomentError(std::string(kNoTakenDate));
}

TTakenMoment WebpTakenMoment(TFileBytes& file) {
    // The RIFF size counts from byte 8. A claim past the file's size is capped here, and a chunk
    // that then runs short counts as a cut-short file.
    const std::uint64_t riffEnd = 8 + LittleEndian(NeedBytes(file, 4, 4, file.Size()), 4);
    const std::uint64_t end = std::min(riffEnd, file.Size());
    std::uint64_t at = 12;
    for (std::size_t i = 0; i < kMaxSegments && at + 8 <= end; ++i) {
        const std::string_view header = NeedBytes(file, at, 8, end);
        const std::uint64_t length = LittleEndian(header.substr(4), 4);
        if (length > end - at - 8)
            throw ETakenMomentError(std::string(riffEnd > file.Size() ? kCutShort : kBrokenFile));
        if (header.substr(0, 4) == "EXIF")
            return ExifBlockTakenMoment(file, at + 8, at + 8 + length);
        // Length 5 at 12 puts the next chunk at 12 + 8 + 5 + 1 = 26.
        at += 8 + length + (length & 1);  // chunks are padded to an even length
    }
    throw ETakenMomentError(std::string(kNoTakenDate));
}
