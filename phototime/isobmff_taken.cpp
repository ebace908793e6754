#include "phototime/isobmff_taken.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "phototime/byte_reading.h"
#include "phototime/exif_times.h"

namespace {

struct TBox {
    std::string_view type;
    std::uint64_t payload = 0;  // where its contents start, in the file
    std::uint64_t end = 0;
};

// The first box of one of types among the boxes at [from, end) of the file.
std::optional<TBox> FindBox(TFileBytes& file, std::uint64_t from, std::uint64_t end,
                            std::initializer_list<std::string_view> types) {
    std::uint64_t at = from;
    for (std::size_t i = 0; i < kMaxBoxes && end - at >= 8; ++i) {
        const std::string_view header = NeedBytes(file, at, 8, end);
        std::uint64_t size = BigEndian(header, 4), headerSize = 8;
        if (size == 1) {
            size = BigEndian(NeedBytes(file, at + 8, 8, end), 8);
            headerSize = 16;
        } else if (size == 0) {
            size = end - at;
        }
        if (size < headerSize)
            throw ETakenMomentError(std::string(kBrokenFile));
        // Past the file's end is a file cut short; past a parent that fits, a broken one.
        if (size > end - at)
            throw ETakenMomentError(std::string(end == file.Size() ? kCutShort : kBrokenFile));
        for (std::string_view type : types)
            if (header.substr(4, 4) == type)
                return TBox{type, at + headerSize, at + size};
        at += size;
    }
    return std::nullopt;
}

// A box among boxes that are already read: its type and contents; rest moves past it.
struct TBoxInMemory {
    std::string_view type, payload;
};
std::optional<TBoxInMemory> NextBox(std::string_view& rest) {
    if (rest.size() < 8)
        return std::nullopt;
    TFieldCursor cursor(rest);
    std::uint64_t size = cursor.Field(4);
    const std::string_view type = cursor.Take(4);
    std::uint64_t headerSize = 8;
    if (size == 1) {
        size = cursor.Field(8);
        headerSize = 16;
    } else if (size == 0) {
        size = rest.size();
    }
    if (size < headerSize || size > rest.size())
        throw ETakenMomentError(std::string(kBrokenFile));
    const TBoxInMemory box{type, rest.substr(headerSize, size - headerSize)};
    rest.remove_prefix(size);
    return box;
}

std::optional<TBoxInMemory> FindInMemory(std::string_view boxes, std::string_view type) {
    for (std::size_t i = 0; i < kMaxBoxes; ++i) {
        const auto box = NextBox(boxes);
        if (!box)
            break;
        if (box->type == type)
            return box;
    }
    return std::nullopt;
}

// The id of the item of type "Exif" in an iinf box's contents.
std::optional<std::uint32_t> ExifItemId(std::string_view iinf) {
    TFieldCursor cursor(iinf);
    const auto version = cursor.Field(1);
    cursor.Take(3);
    cursor.Take(version == 0 ? 2 : 4);  // the entry count: the boxes themselves say how many
    std::string_view entries = cursor.Rest();
    for (std::size_t i = 0; i < kMaxBoxes; ++i) {
        const auto box = NextBox(entries);
        if (!box)
            break;
        if (box->type != "infe")
            continue;
        TFieldCursor entry(box->payload);
        const auto entryVersion = entry.Field(1);
        entry.Take(3);
        if (entryVersion < 2)
            continue;  // versions 0 and 1 carry no item type
        const auto id = entry.Field(entryVersion == 2 ? 2 : 4);
        entry.Take(2);  // protection index
        if (entry.Take(4) == "Exif")
            return static_cast<std::uint32_t>(id);
    }
    return std::nullopt;
}

// Where an item's first extent lies: in the file, or (inIdat) in the meta box's idat.
struct TItemPlace {
    std::uint64_t offset = 0, length = 0;  // a length of 0: to the end of the file or idat
    bool inIdat = false;
};

std::optional<TItemPlace> ItemPlace(std::string_view iloc, std::uint32_t itemId) {
    TFieldCursor cursor(iloc);
    const auto version = cursor.Field(1);
    cursor.Take(3);
    const auto sizes = cursor.Field(2);
    const std::size_t offsetSize = sizes >> 12, lengthSize = sizes >> 8 & 15,
                      baseOffsetSize = sizes >> 4 & 15,
                      indexSize = version == 1 || version == 2 ? sizes & 15 : 0;
    for (std::size_t size : {offsetSize, lengthSize, baseOffsetSize, indexSize})
        if (size != 0 && size != 4 && size != 8)
            throw ETakenMomentError(std::string(kBrokenFile));
    const auto itemCount = cursor.Field(version < 2 ? 2 : 4);
    // Each item takes at least 6 bytes, so a count of 2^32 ends with the box.
    for (std::uint64_t i = 0; i < itemCount; ++i) {
        const auto id = cursor.Field(version < 2 ? 2 : 4);
        TItemPlace place;
        if (version == 1 || version == 2) {
            const auto method = cursor.Field(2) & 15;
            if (method > 1)
                throw ETakenMomentError(std::string(kBrokenFile));
            place.inIdat = method == 1;
        }
        const auto dataReference = cursor.Field(2);
        const auto baseOffset = cursor.Field(baseOffsetSize);
        const auto extentCount = cursor.Field(2);
        // Extents of no bytes at all (every size 0) would let 65,535 of them cost nothing.
        const bool extentsTakeBytes = offsetSize + lengthSize + indexSize > 0;
        place.offset = baseOffset;
        for (std::uint64_t extent = 0; extentsTakeBytes && extent < extentCount; ++extent) {
            cursor.Field(indexSize);
            const auto offset = cursor.Field(offsetSize);
            const auto length = cursor.Field(lengthSize);
            if (extent == 0) {
                place.offset = baseOffset + offset;
                place.length = length;
            }
        }
        if (id != itemId)
            continue;
        // Data in another file, or a sum past 64 bits: nothing this file holds.
        if (dataReference != 0 || extentCount == 0 || place.offset < baseOffset)
            throw ETakenMomentError(std::string(kBrokenFile));
        return place;
    }
    return std::nullopt;
}

// Nothing when the meta box lists no Exif item.
std::optional<TTakenMoment> HeifTakenMoment(TFileBytes& file, const TBox& meta) {
    const std::string_view metaBytes =
        NeedBytes(file, meta.payload, meta.end - meta.payload, meta.end);
    if (metaBytes.size() < 4)
        throw ETakenMomentError(std::string(kBrokenFile));
    const std::string_view children = metaBytes.substr(4);  // after the version and flags

    const auto iinf = FindInMemory(children, "iinf");
    const auto itemId = iinf ? ExifItemId(iinf->payload) : std::nullopt;
    if (!itemId)
        return std::nullopt;
    const auto iloc = FindInMemory(children, "iloc");
    const auto place = iloc ? ItemPlace(iloc->payload, *itemId) : std::nullopt;
    if (!place)
        throw ETakenMomentError(std::string(kBrokenFile));

    std::uint64_t start = 0, end = file.Size();
    if (place->inIdat) {
        const auto idat = FindInMemory(children, "idat");
        if (!idat)
            throw ETakenMomentError(std::string(kBrokenFile));
        start = meta.payload + static_cast<std::uint64_t>(idat->payload.data() - metaBytes.data());
        end = start + idat->payload.size();
    }
    if (place->offset > end - start)
        throw ETakenMomentError(std::string(kBrokenFile));
    start += place->offset;
    if (place->length != 0 && place->length < end - start)
        end = start + place->length;
    // The item starts with the offset of the TIFF header from the end of this field (past
    // "Exif\0\0", 6, as writers put it).
    const auto tiffOffset = BigEndian(NeedBytes(file, start, 4, end), 4);
    if (tiffOffset > end - start - 4)
        throw ETakenMomentError(std::string(kBrokenExif));
    return TakenMomentFromTiff(file, start + 4 + tiffOffset, end);
}

TTakenMoment VideoTakenMoment(TFileBytes& file, const TBox& moov) {
    const auto mvhd = FindBox(file, moov.payload, moov.end, {"mvhd"});
    if (!mvhd)
        throw ETakenMomentError(std::string(kNoTakenDate));
    const std::string_view fields = NeedBytes(file, mvhd->payload, 12, mvhd->end);
    const auto version = BigEndian(fields, 1);
    const std::uint64_t created =
        version == 1 ? BigEndian(fields.substr(4), 8) : BigEndian(fields.substr(4), 4);
    if (created == 0)
        throw ETakenMomentError(std::string(kNoTakenDate));
    const TTakenMoment moment = MomentFromSeconds1904(created);
    if (moment.year > 9999)
        throw ETakenMomentError(std::string(kBadTakenDate));
    return moment;
}

}  // namespace

bool LooksLikeIsoBoxes(std::string_view head) {
    if (head.size() < 8)
        return false;
    const std::string_view type = head.substr(4, 4);
    for (std::string_view first : {"ftyp", "moov", "mdat", "wide", "free", "skip"})
        if (type == first)
            return true;
    return false;
}

TTakenMoment IsoBoxesTakenMoment(TFileBytes& file) {
    // A picture's meta box comes before its data, and a truncated picture may still hold its
    // date: the walk stops at the first box that can hold one.
    auto box = FindBox(file, 0, file.Size(), {"meta", "moov"});
    if (box && box->type == "meta") {
        if (const auto moment = HeifTakenMoment(file, *box))
            return *moment;
        box = FindBox(file, box->end, file.Size(), {"moov"});
    }
    if (box)
        return VideoTakenMoment(file, *box);
    throw ETakenMomentError(std::string(kNoTakenDate));
}
