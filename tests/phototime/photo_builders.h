#pragma once
// Small photo and video files built byte by byte, so that a test shows the one structure it is
// about: Exif blocks of either byte order, and the containers that carry them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An Exif tag: in the Exif IFD unless inIfd0; type 2 (ASCII) unless said; its count is the
// text's length unless said.
struct TExifTag {
    std::uint16_t tag;
    std::string value;
    bool inIfd0 = false;
    std::uint16_t type = 2;
    std::uint32_t count = UINT32_MAX;  // UINT32_MAX: the value's length
};

// "II" or "MM", IFD0 at 8, the Exif IFD after it (when a tag is there), values after both.
std::string TiffBlock(bool littleEndian, const std::vector<TExifTag>& tags);
// A date text as cameras write it: the 19 characters and a NUL.
std::string DateText(std::string_view text);

std::string BigEndianBytes(std::uint64_t value, int size);
std::string LittleEndianBytes(std::uint64_t value, int size);

std::string Jpeg(std::string_view tiff);
std::string Png(std::string_view tiff, bool exifPrefix = false);
std::string Webp(std::string_view tiff);

std::string Box(std::string_view type, std::string_view payload);
std::string FullBox(std::string_view type, int version, std::string_view payload);
// A HEIF picture whose Exif item holds tiff: listed by iloc of ilocVersion, in the mdat box or
// (inIdat, versions 1 and 2) in the meta box's idat.
std::string Heif(std::string_view tiff, int ilocVersion = 0, bool inIdat = false);
// A video's mvhd of version 0 or 1 with its creation time.
std::string Mvhd(std::uint64_t created1904, int version);
// ftyp, a small mdat and a moov, the moov first or last.
std::string Mp4(std::uint64_t created1904, int version = 0, bool moovFirst = false);
