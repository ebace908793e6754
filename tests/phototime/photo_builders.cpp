/*
 * Builds test files byte by byte. TiffBlock lays out an Exif TIFF header with IFD0 and an optional
 * Exif IFD, and Jpeg, Png, Webp and Heif wrap such a block the way each container carries Exif.
 * Mp4 builds a video whose moov holds an mvhd creation time. Box and FullBox frame ISO base media
 * boxes for Heif, Mvhd and Mp4, and BigEndianBytes and LittleEndianBytes write every number. Each
 * builder returns a new string and keeps no state between calls.
 */
#include "tests/phototime/photo_builders.h"

#include <algorithm>

// Writes the low size bytes of value, most significant first. For example, 0x8769 with size 2
// gives 87 69; any higher bytes are dropped.
std::string BigEndianBytes(std::uint64_t value, int size) {
    std::string bytes;
    for (int i = size - 1; i >= 0; --i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
}

// The big-endian bytes reversed, so 0x8769 with size 2 gives 69 87.
std::string LittleEndianBytes(std::uint64_t value, int size) {
    std::string bytes = BigEndianBytes(value, size);
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

// Appends the terminating NUL. A 19-character date becomes 20 bytes, too long for an entry's
// 4-byte value field, so it always goes to the data area.
std::string DateText(std::string_view text) {
    return std::string(text) + '\0';
}

std::string TiffBlock(bool littleEndian, const std::vector<TExifTag>& tags) {
    const auto number = [&](std::uint64_t value, int size) {
        return littleEndian ? LittleEndianBytes(value, size) : BigEndianBytes(value, size);
    };
    // Tags are split by inIfd0, and each IFD keeps the tags in their given order.
    std::vector<TExifTag> ifd0, exif;
    for (const TExifTag& tag : tags)
        (tag.inIfd0 ? ifd0 : exif).push_back(tag);
    const bool hasExifIfd = !exif.empty();
    // IFD0 gets one extra entry, the Exif IFD pointer, when any tag goes to the Exif IFD.
    const std::size_t ifd0Entries = ifd0.size() + (hasExifIfd ? 1 : 0);
    // An IFD is a 2-byte count, 12 bytes per entry and a 4-byte next-IFD offset, and IFD0 starts
    // at 8, after the header. With one Exif tag and none in IFD0, IFD0 is 18 bytes, the Exif IFD
    // is at 26, and values start at 44.
    const std::size_t ifd0Size = 2 + 12 * ifd0Entries + 4;
    const std::size_t exifIfdAt = 8 + ifd0Size;
    const std::size_t dataAt = exifIfdAt + (hasExifIfd ? 2 + 12 * exif.size() + 4 : 0);

    std::string data;
    const auto entries = [&](const std::vector<TExifTag>& list) {
        std::string out;
        for (const TExifTag& tag : list) {
            // A count of UINT32_MAX means the value's length. Any other count is written as given,
            // even when it disagrees with the value.
            const std::uint32_t count =
                tag.count == UINT32_MAX ? static_cast<std::uint32_t>(tag.value.size()) : tag.count;
            out += number(tag.tag, 2) + number(tag.type, 2) + number(count, 4);
            // Values of up to 4 bytes sit in the entry, padded with NULs. Longer ones go to the
            // data area, and the entry holds their offset, taken from data's size at that moment.
            // Values must therefore be appended in the same order their entries are built.
            if (tag.value.size() <= 4) {
                out += tag.value + std::string(4 - tag.value.size(), '\0');
            } else {
                out += number(dataAt + data.size(), 4);
                data += tag.value;
            }
        }
        return out;
    };
    // entries(ifd0) runs here, before entries(exif), so IFD0's long values come first in the data
    // area.
    std::string ifd0Bytes = number(ifd0Entries, 2) + entries(ifd0);
    if (hasExifIfd)
        ifd0Bytes += number(0x8769, 2) + number(4, 2) + number(1, 4) + number(exifIfdAt, 4);
    ifd0Bytes += number(0, 4);
    std::string exifBytes;
    if (hasExifIfd)
        exifBytes = number(exif.size(), 2) + entries(exif) + number(0, 4);
    // The header is the byte-order mark, 42 and the offset 8 of IFD0.
    return std::string(littleEndian ? "II" : "MM") + number(42, 2) + number(8, 4) + ifd0Bytes +
           exifBytes + data;
}

std::string Jpeg(std::string_view tiff) {
    // The APP1 payload is Exif and two NULs, followed by the TIFF block.
    const std::string exif = std::string("Exif\0\0", 6) + std::string(tiff);
    const std::string jfif("JFIF\0\1\1\0\0\1\0\1\0\0", 14);
    // Each segment length counts its own two length bytes, so the 14-byte JFIF payload gets 16.
    // The SOS segment has length 2 and is followed by the scan data and EOI.
    return "\xFF\xD8" + std::string("\xFF\xE0") + BigEndianBytes(2 + jfif.size(), 2) + jfif +
           "\xFF\xE1" + BigEndianBytes(2 + exif.size(), 2) + exif + "\xFF\xDA" +
           BigEndianBytes(2, 2) + "scan data" + "\xFF\xD9";
}

namespace {

std::string PngChunk(std::string_view type, std::string_view data) {
    // A chunk is its data length, its type, its data and a 4-byte CRC.
    return BigEndianBytes(data.size(), 4) + std::string(type) + std::string(data) +
           std::string(4, '\0');  // the CRC, which no reader here checks
}

}  // namespace

std::string Png(std::string_view tiff, bool exifPrefix) {
    // The 8-byte signature, then IHDR, IDAT, eXIf and IEND. With exifPrefix, the eXIf data starts
    // with Exif and two NULs before the TIFF block.
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", std::string(13, '\1')) +
           PngChunk("IDAT", "pixels") +
           PngChunk("eXIf", (exifPrefix ? std::string("Exif\0\0", 6) : "") + std::string(tiff)) +
           PngChunk("IEND", "");
}

std::string Webp(std::string_view tiff) {
    // VP8L declares 5 bytes, so one pad byte keeps the next chunk at an even offset. The EXIF
    // chunk is padded the same way when the TIFF block's length is odd, and its size leaves the
    // pad out.
    std::string chunks = "VP8L" + LittleEndianBytes(5, 4) + "pixel" + std::string(1, '\0');
    chunks += "EXIF" + LittleEndianBytes(tiff.size(), 4) + std::string(tiff);
    if (tiff.size() % 2 == 1)
        chunks += '\0';
    // The RIFF size counts WEBP and the chunks but not the 8 bytes of RIFF and the size itself.
    return "RIFF" + LittleEndianBytes(4 + chunks.size(), 4) + "WEBP" + chunks;
}

std::string Box(std::string_view type, std::string_view payload) {
    // The size field counts the 8-byte header plus the payload.
    return BigEndianBytes(8 + payload.size(), 4) + std::string(type) + std::string(payload);
}

std::string FullBox(std::string_view type, int version, std::string_view payload) {
    // One version byte and three zero flag bytes come before the payload.
    return Box(type, BigEndianBytes(version, 1) + std::string(3, '\0') + std::string(payload));
}

std::string Heif(std::string_view tiff, int ilocVersion, bool inIdat) {
    // The Exif item starts with a 4-byte 6, equal to the length of the Exif and two NULs that
    // precede the TIFF block.
    const std::string item = BigEndianBytes(6, 4) + std::string("Exif\0\0", 6) + std::string(tiff);
    const std::string ftyp = Box("ftyp", "heic" + BigEndianBytes(0, 4) + "mif1heic");
    const std::string infe = [] {
        std::string entries;
        entries += FullBox("infe", 2, BigEndianBytes(1, 2) + BigEndianBytes(0, 2) + "hvc1");
        entries += FullBox("infe", 2, BigEndianBytes(2, 2) + BigEndianBytes(0, 2) + "Exif");
        return FullBox("iinf", 0, BigEndianBytes(2, 2) + entries);
    }();
    // iloc: offsets and lengths of 4 bytes, no base offset, no index; two items of one extent.
    const auto ilocBox = [&](std::uint64_t exifOffset) {
        // The item count and each item ID take 2 bytes below version 2 and 4 bytes from version 2
        // on.
        std::string body = BigEndianBytes(0x4400, 2);
        body += BigEndianBytes(2, ilocVersion < 2 ? 2 : 4);
        for (std::uint32_t id : {1u, 2u}) {
            body += BigEndianBytes(id, ilocVersion < 2 ? 2 : 4);
            // From version 1 on, each item has a 2-byte construction method. It is 1 for the Exif
            // item when inIdat, which places its extent in the idat payload, and 0 otherwise.
            if (ilocVersion >= 1)
                body += BigEndianBytes(id == 2 && inIdat ? 1 : 0, 2);
            // Data reference index 0 and one extent. Item 1's extent has offset 0 and length 0.
            body += BigEndianBytes(0, 2) + BigEndianBytes(1, 2);
            body += BigEndianBytes(id == 2 ? exifOffset : 0, 4);
            body += BigEndianBytes(id == 2 ? item.size() : 0, 4);
        }
        return FullBox("iloc", ilocVersion, body);
    };
    const std::string hdlr =
        FullBox("hdlr", 0, std::string(4, '\0') + "pict" + std::string(13, '\0'));
    if (inIdat) {
        const std::string meta = FullBox("meta", 0, hdlr + infe + ilocBox(0) + Box("idat", item));
        return ftyp + meta + Box("mdat", "picture");
    }
    // The item's offset in the file depends on the meta box's size, which does not.
    const std::size_t metaSize = FullBox("meta", 0, hdlr + infe + ilocBox(0)).size();
    // ilocBox(0) and ilocBox(itemAt) have the same size because the offset field is always 4
    // bytes, so the trial meta fixes the item's place. That place is after ftyp, meta, the mdat's
    // 8-byte header and the 7 bytes of picture.
    const std::size_t itemAt = ftyp.size() + metaSize + 8 + std::string("picture").size();
    return ftyp + FullBox("meta", 0, hdlr + infe + ilocBox(itemAt)) + Box("mdat", "picture" + item);
}

std::string Mvhd(std::uint64_t created1904, int version) {
    // Version 1 writes creation time, modification time and duration in 8 bytes, and version 0 in
    // 4, so version 0 drops the high bytes of larger values. The timescale is 1000 and the
    // duration 200.
    const int size = version == 1 ? 8 : 4;
    std::string body = BigEndianBytes(created1904, size) + BigEndianBytes(created1904, size) +
                       BigEndianBytes(1000, 4) + BigEndianBytes(200, size);
    body += std::string(80, '\0');  // rate, volume, matrix, next track id
    return FullBox("mvhd", version, body);
}

std::string Mp4(std::uint64_t created1904, int version, bool moovFirst) {
    // The minor version 512 and the brands are fixed. Only the order of moov and mdat changes,
    // with moovFirst.
    const std::string ftyp = Box("ftyp", "isom" + BigEndianBytes(512, 4) + "isomiso2mp41");
    const std::string moov = Box("moov", Mvhd(created1904, version) + Box("trak", "track"));
    const std::string mdat = Box("mdat", "frames");
    return moovFirst ? ftyp + moov + mdat : ftyp + mdat + moov;
}
