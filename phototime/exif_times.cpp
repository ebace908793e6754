/*
 * Finds when a photo was taken in a TIFF-structured Exif block that lies between two file offsets.
 * TTiffReader reads the header's byte order and magic number, then IFD 0 and, through its pointer
 * tag, the Exif IFD. It tries three date tags in turn, and the first one present must parse or the
 * whole read fails. Every offset in the block counts from its start, and every read goes through
 * Bytes, which keeps it inside the block.
 */
#include "phototime/exif_times.h"

#include <algorithm>
#include <array>
#include <string>

#include "phototime/byte_reading.h"

namespace {

constexpr std::uint16_t kExifIfdPointer = 0x8769;
constexpr std::uint16_t kTypeAscii = 2, kTypeLong = 4, kTypeUndefined = 7, kTypeIfd = 13;
constexpr std::size_t kIfdEntryBytes = 12;
// Text values are cut to this many bytes before they are read, so a huge count in an entry never
// reads more than 32 bytes.
constexpr std::size_t kMostTextBytes = 32;
constexpr std::string_view kBadZone = "撮影日時の時差 (OffsetTime) が正しくありません";

// A date tag with the tags that qualify it, most trusted first.
struct TDateTags {
    // Tag numbers. inIfd0 says which IFD holds the date tag; the offset and sub-second tags are
    // always looked up in the Exif IFD, DateTime's too.
    std::uint16_t date, offset, subSeconds;
    bool inIfd0;
};
constexpr std::array<TDateTags, 3> kDateTags = {{
    {0x9003, 0x9011, 0x9291, false},  // DateTimeOriginal
    {0x9004, 0x9012, 0x9292, false},  // DateTimeDigitized
    {0x0132, 0x9010, 0x9290, true},   // DateTime
}};

// One IFD entry, where its value lies.
struct TEntry {
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    // A view into the IFD's bytes. It holds a text's value itself when the count is at most 4, and
    // otherwise the value's offset.
    std::string_view field;  // the entry's 4-byte value or offset field
};

class TTiffReader {
  public:
    TTiffReader(TFileBytes& file, std::uint64_t start, std::uint64_t end)
        : file_(file), start_(start), end_(end) {}

    TTakenMoment Read() {
        // Eight bytes: the byte-order mark, the 2-byte magic number and the 4-byte offset of IFD
        // 0. littleEndian_ must be set before the first Number call, since Number reads it.
        const std::string_view header = Bytes(0, 8);
        if (header.starts_with("II"))
            littleEndian_ = true;
        else if (!header.starts_with("MM"))
            throw ETakenMomentError(std::string(kBrokenExif));
        // 42 is TIFF's own; Olympus ("RO", "RS") and Panasonic (0x55) raw files put theirs.
        const auto magic = Number(header.substr(2), 2);
        if (magic != 42 && magic != 0x4F52 && magic != 0x5352 && magic != 0x55)
            throw ETakenMomentError(std::string(kBrokenExif));

        const std::string_view ifd0 = Ifd(Number(header.substr(4), 4));
        std::string_view exifIfd;
        if (const auto pointer = Find(ifd0, kExifIfdPointer)) {
            // The pointer must be a single LONG or IFD entry, whose field holds the Exif IFD's
            // offset within the block.
            if ((pointer->type != kTypeLong && pointer->type != kTypeIfd) || pointer->count != 1)
                throw ETakenMomentError(std::string(kBrokenExif));
            exifIfd = Ifd(Number(pointer->field, 4));
        }
        for (const TDateTags& tags : kDateTags) {
            // With no Exif pointer, exifIfd stays empty and Find finds nothing in it, so only
            // DateTime can supply the date.
            const std::string_view ifd = tags.inIfd0 ? ifd0 : exifIfd;
            const auto date = Find(ifd, tags.date);
            if (!date)
                continue;
            std::optional<TTakenMoment> moment = ParseExifDateText(Text(*date));
            if (!moment)
                throw ETakenMomentError(std::string(kBadTakenDate));
            if (const auto offset = Find(exifIfd, tags.offset))
                moment->utcOffsetMinutes = ZoneMinutes(Text(*offset));
            if (const auto subSeconds = Find(exifIfd, tags.subSeconds))
                moment->fraction100ns = Fraction(Text(*subSeconds));
            return *moment;
        }
        throw ETakenMomentError(std::string(kNoTakenDate));
    }

  private:
    std::string_view Bytes(std::uint64_t offset, std::uint64_t length) {
        // Rejects an offset past the block before adding start_, so start_ + offset never passes
        // end_. NeedBytes then checks the length against end_.
        if (offset > end_ - start_)
            throw ETakenMomentError(std::string(kBrokenExif));
        return NeedBytes(file_, start_ + offset, length, end_, kBrokenExif);
    }

    std::uint64_t Number(std::string_view bytes, std::size_t size) const {
        return littleEndian_ ? LittleEndian(bytes, size) : BigEndian(bytes, size);
    }

    // An IFD's entries, all of them checked to lie inside the block.
    std::string_view Ifd(std::uint64_t offset) {
        // The count is 16-bit, so at most 65535 entries of 12 bytes each are asked for.
        const auto count = Number(Bytes(offset, 2), 2);
        return Bytes(offset + 2, count * kIfdEntryBytes);
    }

    std::optional<TEntry> Find(std::string_view ifd, std::uint16_t tag) const {
        // Entries are scanned in order, so of two entries with the same tag the first wins.
        for (std::size_t at = 0; at + kIfdEntryBytes <= ifd.size(); at += kIfdEntryBytes) {
            const std::string_view entry = ifd.substr(at, kIfdEntryBytes);
            if (Number(entry, 2) == tag)
                return TEntry{static_cast<std::uint16_t>(Number(entry.substr(2), 2)),
                              static_cast<std::uint32_t>(Number(entry.substr(4), 4)),
                              entry.substr(8, 4)};
        }
        return std::nullopt;
    }

    // A text value's first bytes, however many the entry claims.
    std::string_view Text(const TEntry& entry) {
        if (entry.type != kTypeAscii && entry.type != kTypeUndefined)
            throw ETakenMomentError(std::string(kBrokenExif));
        const std::uint64_t length = std::min<std::uint64_t>(entry.count, kMostTextBytes);
        // A text of up to four bytes sits in the field itself; a longer one lies at the offset the
        // field holds. A 20-byte date text, for example, is read from that offset, all 20 bytes,
        // since 20 is at most 32.
        if (entry.count <= 4)
            return entry.field.substr(0, static_cast<std::size_t>(length));
        return Bytes(Number(entry.field, 4), length);
    }

    TFileBytes& file_;
    std::uint64_t start_, end_;
    bool littleEndian_ = false;

    static std::optional<int> ZoneMinutes(std::string_view text);
    static std::uint32_t Fraction(std::string_view text);
};

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\0' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number in the digits text[at, at + count), or -1 when one is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i]))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<int> TTiffReader::ZoneMinutes(std::string_view text) {
    text = TrimEnd(text);
    // An empty offset text, or one of only spaces and colons, means no offset rather than an
    // error.
    if (text.find_first_not_of(" :") == std::string_view::npos)
        return std::nullopt;
    // Only +HH:MM or -HH:MM is accepted: "+09:00" gives 540 and "-05:30" gives -330.
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':')
        throw ETakenMomentError(std::string(kBadZone));
    const int hours = Digits(text, 1, 2), minutes = Digits(text, 4, 2);
    if (hours < 0 || minutes < 0 || hours > 23 || minutes > 59)
        throw ETakenMomentError(std::string(kBadZone));
    return (text[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
}

// Takes the first seven digits as a fraction in 100 ns units and pads shorter texts with zeros:
// "5" gives 5000000 and "123456789" gives 1234567. Any non-digit anywhere gives 0 instead of
// throwing.
std::uint32_t TTiffReader::Fraction(std::string_view text) {
    text = TrimEnd(text);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.empty())
        return 0;
    std::uint32_t fraction = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        if (i < text.size() && !IsDigit(text[i]))
            return 0;
        fraction =
            fraction * 10 + (i < text.size() ? static_cast<std::uint32_t>(text[i] - '0') : 0);
    }
    for (std::size_t i = 7; i < text.size(); ++i)
        if (!IsDigit(text[i]))
            return 0;
    return fraction;
}

}  // namespace

std::optional<TTakenMoment> ParseExifDateText(std::string_view text) {
    text = TrimEnd(text);
    // Accepts the 19-character layout YYYY:MM:DD HH:MM:SS. The two date separators must be the
    // same character, one of ':', '-' or '/', and a 'T' may replace the space.
    if (text.size() != 19 || text[4] != text[7] ||
        std::string_view(":-/").find(text[4]) == std::string_view::npos ||
        (text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    TTakenMoment moment;
    moment.year = Digits(text, 0, 4);
    moment.month = Digits(text, 5, 2);
    moment.day = Digits(text, 8, 2);
    moment.hour = Digits(text, 11, 2);
    moment.minute = Digits(text, 14, 2);
    moment.second = Digits(text, 17, 2);
    if (!IsRealCalendarMoment(moment.year, moment.month, moment.day, moment.hour, moment.minute,
                              moment.second))
        return std::nullopt;
    return moment;
}

// tiffStart is offset 0 for every IFD and value offset in the block, and tiffEnd bounds every
// read.
TTakenMoment TakenMomentFromTiff(TFileBytes& file, std::uint64_t tiffStart, std::uint64_t tiffEnd) {
    return TTiffReader(file, tiffStart, tiffEnd).Read();
}
