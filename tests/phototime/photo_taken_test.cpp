/*
 * Tests PhotoTakenMoment on files built by photo_builders. It covers the Exif date in every
 * container and both byte orders, which date tag wins with its zone and fraction, and refusal of
 * impossible dates. It also covers hostile Exif and broken containers failing with set reasons,
 * video creation times, and huge files read as a head plus counted pieces. Read and FailureOf pass
 * the whole file as its head with no reader. TSparseFile serves a small head and answers later
 * reads from its tail or zeros, so tests can bound how much is read.
 */
#include "phototime/photo_taken.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "phototime/byte_reading.h"
#include "phototime/exif_times.h"
#include "tests/phototime/photo_builders.h"

namespace {

// A literal's bytes, NULs included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    // N counts the literal's terminating NUL, which is left out. Embedded NULs stay, whereas
    // building from a plain char pointer would stop at the first one.
    return std::string(literal, N - 1);
}

TTakenMoment Read(std::string_view bytes) {
    TFileBytes file(bytes, bytes.size());
    return PhotoTakenMoment(file);
}

// The reason a file fails for, or "read" when it gives a moment.
std::string FailureOf(std::string_view bytes) {
    try {
        Read(bytes);
        return "read";
    } catch (const ETakenMomentError& e) {
        return e.Message();
    }
}

// Only the calendar fields are set, and the rest keep TTakenMoment's defaults. Tests that expect a
// zone, fraction or UTC flag set it afterwards.
TTakenMoment Moment(int year, int month, int day, int hour, int minute, int second) {
    TTakenMoment moment;
    moment.year = year, moment.month = month, moment.day = day;
    moment.hour = hour, moment.minute = minute, moment.second = second;
    return moment;
}

// The original date 0x9003 comes with its zone 0x9011, which is +09:00 and one NUL, 7 bytes. It
// also has the subsecond text 0x9291, plus an IFD0 DateTime 0x0132 on another day that must lose
// to the original. Expected: an offset of 540 minutes, and 123 read as 0.123 s, which is 1,230,000
// in 100 ns units.
const std::vector<TExifTag> kOriginalWithZone = {
    {0x9003, DateText("2024:01:02 12:34:56")},
    {0x9011, DateText("+09:00").substr(0, 7)},
    {0x9291, "123"},
    {0x0132, DateText("2024:02:03 10:00:00"), true},
};

TEST(PhotoTaken, ReadsTheOriginalDateWithItsZoneAndFractionFromEveryContainerInBothByteOrders) {
    // Each entry wraps one TIFF block, and the same block must give the same moment in every
    // container and byte order.
    const std::map<std::string, std::function<std::string(std::string_view)>> containers = {
        {"jpeg", [](std::string_view tiff) { return Jpeg(tiff); }},
        {"tiff", [](std::string_view tiff) { return std::string(tiff); }},
        {"png", [](std::string_view tiff) { return Png(tiff); }},
        {"png with Exif prefix", [](std::string_view tiff) { return Png(tiff, true); }},
        {"webp", [](std::string_view tiff) { return Webp(tiff); }},
        {"heif iloc 0", [](std::string_view tiff) { return Heif(tiff, 0); }},
        {"heif iloc 1", [](std::string_view tiff) { return Heif(tiff, 1); }},
        {"heif iloc 2", [](std::string_view tiff) { return Heif(tiff, 2); }},
        {"heif idat", [](std::string_view tiff) { return Heif(tiff, 1, true); }},
    };
    TTakenMoment expected = Moment(2024, 1, 2, 12, 34, 56);
    expected.utcOffsetMinutes = 540;
    expected.fraction100ns = 1'230'000;
    for (const auto& [name, container] : containers)
        for (bool littleEndian : {true, false}) {
            SCOPED_TRACE(name + (littleEndian ? " II" : " MM"));
            EXPECT_EQ(Read(container(TiffBlock(littleEndian, kOriginalWithZone))), expected);
        }
}

TEST(PhotoTaken, TheFirstDateTagPresentDecidesWithItsOwnZoneAndFraction) {
    struct Case {
        const char* what;
        std::vector<TExifTag> tags;
        std::string expected;  // the moment as Y-M-D h:m:s/offset/fraction, or the failure
    };
    // Formats a moment as date/offset-or-dash/fraction, so successes and failure messages compare
    // as one string.
    const auto text = [](const TTakenMoment& m) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d/%s/%u", m.year, m.month,
                      m.day, m.hour, m.minute, m.second,
                      m.utcOffsetMinutes ? std::to_string(*m.utcOffsetMinutes).c_str() : "-",
                      m.fraction100ns);
        return std::string(buffer);
    };
    // Worked values: -05:30 is -330 minutes, fraction 5 is 0.5 s or 5,000,000, and 0042 is 0.0042
    // s or 42,000. Zone and fraction must belong to the date tag used: the digitized date takes
    // 0x9012 and 0x9292, not the original's 0x9011. A date whose own fraction is bad gets 0 rather
    // than another tag's fraction. A bad original fails with kBadTakenDate instead of falling back
    // to DateTime, +25:00 fails with a message of its own, and a date tag of type 3 makes the Exif
    // broken.
    const std::vector<Case> cases = {
        {"digitized before DateTime",
         {{0x9004, DateText("2019:07:31 23:59:59")},
          {0x9012, "-05:30"},
          {0x9292, "5"},
          {0x9011, "+01:00"},
          {0x0132, DateText("2020:01:01 00:00:00"), true}},
         "2019-07-31 23:59:59/-330/5000000"},
        {"DateTime alone, with OffsetTime and SubSecTime",
         {{0x0132, DateText("2005:05:05 05:05:05"), true}, {0x9010, "+00:00"}, {0x9290, "0042"}},
         "2005-05-05 05:05:05/0/42000"},
        {"a zone of blanks is none",
         {{0x9003, DateText("2024:02:29 00:00:00")}, {0x9011, "   :  "}},
         "2024-02-29 00:00:00/-/0"},
        {"a fraction that is not digits is none, and another date's fraction is not taken",
         {{0x9003, DateText("2024-02-29 00:00:00")}, {0x9291, "12a"}, {0x9292, "123456789"}},
         "2024-02-29 00:00:00/-/0"},
        {"digits past the seventh are dropped",
         {{0x9003, DateText("2024:02:29 00:00:00")}, {0x9291, "123456789"}},
         "2024-02-29 00:00:00/-/1234567"},
        {"a bad original is not passed over for DateTime",
         {{0x9003, DateText("0000:00:00 00:00:00")},
          {0x0132, DateText("2020:01:01 00:00:00"), true}},
         std::string(kBadTakenDate)},
        {"a zone that is no zone",
         {{0x9003, DateText("2024:01:01 00:00:00")}, {0x9011, "+25:00"}},
         "撮影日時の時差 (OffsetTime) が正しくありません"},
        {"no date tag", {{0x9011, "+09:00"}, {0x010F, "maker", true}}, std::string(kNoTakenDate)},
        {"a date tag of another type",
         {{0x9003, DateText("2024:01:01 00:00:00"), false, 3}},
         std::string(kBrokenExif)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string jpeg = Jpeg(TiffBlock(true, c.tags));
        std::string got;
        try {
            got = text(Read(jpeg));
        } catch (const ETakenMomentError& e) {
            got = e.Message();
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST(PhotoTaken, DatesThatAreNotDatesAreRefused) {
    // Each text must be refused both by ParseExifDateText and inside a JPEG, where the reason is
    // kBadTakenDate. The texts are zeros, blanks, month 13 or 0, day 32, 29 February in 2023 and
    // 1900, 31 April, and hour 24. They also include minute or second 60, a missing time, a
    // non-digit, a mixed separator, trailing text and the empty text.
    for (std::string_view bad :
         {"0000:00:00 00:00:00", "    :  :     :  :  ", "2024:13:01 00:00:00",
          "2024:00:10 00:00:00", "2024:01:32 00:00:00", "2023:02:29 00:00:00",
          "1900:02:29 00:00:00", "2024:04:31 00:00:00", "2024:01:01 24:00:00",
          "2024:01:01 12:60:00", "2024:01:01 12:00:60", "2024:01:01", "2024:01:01 12:00:0x",
          "2024:01-01 12:00:00", "2024:01:01 12:00:00 extra", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseExifDateText(bad).has_value());
        EXPECT_EQ(FailureOf(Jpeg(TiffBlock(false, {{0x9003, DateText(bad)}}))), kBadTakenDate);
    }
    // Accepted: 29 February 2000, dashes or slashes as date separators, and NULs and blanks after
    // the date. The last view keeps its NULs only because its length is given.
    for (std::string_view good :
         {std::string_view("2000:02:29 23:59:59"), std::string_view("2024-01-02 00:00:00"),
          std::string_view("2024/01/02 00:00:00\0\0  ", 23)}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(ParseExifDateText(good).has_value());
    }
}

// IFD0 with one entry, the Exif IFD pointer, whose value is given.
std::string TiffWithExifPointer(std::uint32_t pointer) {
    // A big-endian header with IFD0 at 8, one entry of tag 0x8769, type 4, count 1, then a
    // next-IFD offset of 0.
    return std::string("MM\0\x2A\0\0\0\x08", 8) + BigEndianBytes(1, 2) + BigEndianBytes(0x8769, 2) +
           BigEndianBytes(4, 2) + BigEndianBytes(1, 4) + BigEndianBytes(pointer, 4) +
           BigEndianBytes(0, 4);
}

TEST(PhotoTaken, HostileExifFailsWithItsReasonAndReadsNothingOutsideTheBlock) {
    // The blocks are corrupted after building. The first has IFD0's count at offset 8 set to
    // 0xFFFF, the second has the last 10 bytes of its date text cut off, and the third gives its
    // 32-byte date value a count of 2^32 - 1.
    std::string hugeCount = TiffBlock(false, {{0x9003, DateText("2024:01:01 00:00:00")}});
    hugeCount.replace(8, 2, "\xFF\xFF");  // IFD0 claims 65,535 entries
    std::string textPastBlock = TiffBlock(true, {{0x9003, DateText("2024:01:01 00:00:00")}});
    textPastBlock.resize(textPastBlock.size() - 10);  // the date's bytes cut off
    const std::string countOf4G = TiffBlock(
        true,
        {{0x9003, DateText("2024:01:01 00:00:00") + std::string(12, '\0'), false, 2, 0xFFFFFFFF}});
    // IFD0 at offset 0x7FFFFFFF lies past the block. A pointer back to IFD0 must end without a
    // loop and find no date. The BigTIFF magic 43 is kBrokenExif inside a JPEG's Exif, but makes a
    // bare file no photo at all.
    const struct {
        const char* what;
        std::string bytes;
        std::string_view expected;
    } cases[] = {
        {"IFD0 past the block", std::string("II*\0\xFF\xFF\xFF\x7F", 8), kBrokenExif},
        {"an IFD count past the block", Jpeg(hugeCount), kBrokenExif},
        {"the Exif IFD is IFD0 again", TiffWithExifPointer(8), kNoTakenDate},
        {"the Exif IFD past the block", Jpeg(TiffWithExifPointer(0xFFFFFFF0)), kBrokenExif},
        {"a text past the block", Jpeg(textPastBlock), kBrokenExif},
        {"unknown byte order", Jpeg(std::string("XX\0*\0\0\0\x08", 8)), kBrokenExif},
        {"an unknown TIFF magic", Jpeg(std::string("II\x2B\0\x08\0\0\0", 8)), kBrokenExif},
        {"BigTIFF, which no camera writes", std::string("II+\0\x08\0\0\0", 8), kNotAPhoto},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FailureOf(c.bytes), c.expected);
    }
    // A count of 2^32 - 1 is not believed: the text's first bytes are read, and are a date.
    EXPECT_EQ(Read(Jpeg(countOf4G)), Moment(2024, 1, 1, 0, 0, 0));
}

TEST(PhotoTaken, BrokenAndForeignContainersFailWithTheirReasons) {
    // One valid TIFF block, which each container case is built from and then broken.
    const std::string tiff = TiffBlock(true, {{0x9003, DateText("2024:01:01 00:00:00")}});
    const std::string jpeg = Jpeg(tiff);
    std::string pngHugeChunk = Png(tiff);
    // Offset 8 is the first chunk's length, after the 8-byte signature, so IHDR claims 2^32 - 1
    // bytes.
    pngHugeChunk.replace(8, 4, "\xFF\xFF\xFF\xFF");
    std::string webpHugeChunk = Webp(tiff);
    // Offset 16 is the first chunk's size, after RIFF, its size, WEBP and the VP8L type.
    webpHugeChunk.replace(16, 4, "\xF0\xFF\xFF\xFF");
    const std::string ftyp = Box("ftyp", Bytes("isom\0\0\0\0"));
    // A PNG chunk past the file's end is cut short, while a WebP chunk past its RIFF and an mvhd
    // past its moov are broken. A box size of 1 takes the next 8 bytes as the size, here 2^64 - 1,
    // and a size of 0 runs to the end of the file. A creation time of 0 counts as no date, and
    // UINT64_MAX in version 1 lies past year 9999.
    const struct {
        const char* what;
        std::string bytes;
        std::string_view expected;
    } cases[] = {
        {"empty", "", kNotAPhoto},
        {"text", "hello, world", kNotAPhoto},
        {"a JPEG cut inside its Exif segment", jpeg.substr(0, 40), kCutShort},
        {"a JPEG of SOI alone", "\xFF\xD8\xFF", kCutShort},
        {"a JPEG without Exif",
         Bytes("\xFF\xD8\xFF\xE0\0\x04"
               "ab\xFF\xDA\0\x02\xFF\xD9"),
         kNoTakenDate},
        {"a JPEG segment without its marker",
         Bytes("\xFF\xD8\xFF\xE0\0\x04"
               "ab\x12\x34"),
         kBrokenFile},
        {"a JPEG segment length of 1", Bytes("\xFF\xD8\xFF\xE0\0\x01"), kBrokenFile},
        {"a PNG chunk past the file", pngHugeChunk, kCutShort},
        {"a PNG without eXIf", std::string("\x89PNG\r\n\x1a\n\0\0\0\0IEND\0\0\0\0", 20),
         kNoTakenDate},
        {"a WebP chunk past its RIFF", webpHugeChunk, kBrokenFile},
        {"a box smaller than its header", ftyp + BigEndianBytes(4, 4) + "moov", kBrokenFile},
        {"a box of 2^64 - 1 bytes", ftyp + BigEndianBytes(1, 4) + "mdat" + std::string(8, '\xFF'),
         kCutShort},
        {"a last box of size 0 and no moov", ftyp + BigEndianBytes(0, 4) + "mdat" + "frames",
         kNoTakenDate},
        {"a moov without mvhd", ftyp + Box("moov", Box("trak", "")), kNoTakenDate},
        {"an mvhd past its moov", ftyp + BigEndianBytes(24, 4) + "moov" + Mvhd(1, 0), kBrokenFile},
        {"a creation time of 0", Mp4(0), kNoTakenDate},
        {"a creation time past 9999", Mp4(UINT64_MAX, 1), kBadTakenDate},
        {"a HEIF without an Exif item",
         ftyp + FullBox("meta", 0, FullBox("iinf", 0, std::string(2, '\0'))), kNoTakenDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FailureOf(c.bytes), c.expected);
    }
}

TEST(PhotoTaken, AHeifIlocOfEndlessCountsEndsWithTheBox) {
    const std::string ftyp = Box("ftyp", Bytes("heic\0\0\0\0"));
    // One infe of version 2, whose payload is item ID 2, protection index 0 and the type Exif.
    const std::string iinf = FullBox(
        "iinf", 0, std::string("\0\x01", 2) + FullBox("infe", 2, std::string("\0\x02\0\0Exif", 8)));
    // 2^32 - 1 items of which only a few fit, each of 65,535 extents of no bytes at all.
    std::string items;
    for (int i = 0; i < 1000; ++i)
        items += std::string("\0\0\0\x01\0\0\0\0\xFF\xFF", 10);
    // Version 2 with flags 0, then a zero byte for offset and length sizes, a zero byte for base
    // offset and index sizes, and an item count of 0xFFFFFFFF. Each 10-byte item is ID 1,
    // construction method 0, data reference index 0 and 65,535 extents of zero bytes, so the 1000
    // items fill the box. Reading must stop at the box's end with kBrokenFile.
    const std::string iloc = FullBox("iloc", 2, std::string("\0\0\xFF\xFF\xFF\xFF", 6) + items);
    EXPECT_EQ(FailureOf(ftyp + FullBox("meta", 0, iinf + iloc)), kBrokenFile);
}

TEST(PhotoTaken, VideoCreationTimesOfBothVersionsAreUtc) {
    TTakenMoment expected = Moment(2024, 1, 2, 3, 4, 5);
    expected.isUtc = true;
    // 1,704,067,200 is 2024-01-01 00:00:00 UTC, and the remaining 97,445 seconds are one day, 3
    // hours, 4 minutes and 5 seconds.
    const std::uint64_t created = 1'704'164'645ull + 2'082'844'800ull;  // Unix time + 1904 to 1970
    for (bool moovFirst : {false, true}) {
        EXPECT_EQ(Read(Mp4(created, 0, moovFirst)), expected);
        EXPECT_EQ(Read(Mp4(created, 1, moovFirst)), expected);
    }
    // 4,107,542,400 Unix seconds is 2100-03-01. Adding the 1904 offset gives 6,190,387,200, which
    // exceeds 2^32, so only version 1's 8-byte fields can hold it.
    TTakenMoment past2040 = Moment(2100, 3, 1, 0, 0, 0);
    past2040.isUtc = true;
    EXPECT_EQ(Read(Mp4(4'107'542'400ull + 2'082'844'800ull, 1)), past2040);
    // Second 0 of the 1904 count is that epoch's first moment, marked UTC.
    EXPECT_EQ(MomentFromSeconds1904(0), [] {
        TTakenMoment m = Moment(1904, 1, 1, 0, 0, 0);
        m.isUtc = true;
        return m;
    }());
}

// A file that is mostly absent: its head and its last bytes, zeros between, and every read
// beyond the head counted.
struct TSparseFile {
    std::string head, tail;
    std::uint64_t size = 0;
    int reads = 0;
    std::uint64_t bytesRead = 0;

    // The reader fills each piece from the tail where it overlaps the last tail.size() bytes, and
    // with zeros elsewhere, counting calls and bytes. It captures this, so the TSparseFile must
    // stay in place while the returned TFileBytes is used.
    TFileBytes Bytes() {
        return TFileBytes(head, size, [this](std::uint64_t offset, std::size_t length) {
            ++reads;
            bytesRead += length;
            std::string piece(length, '\0');
            // Requires size of at least tail.size().
            const std::uint64_t tailAt = size - tail.size();
            for (std::size_t i = 0; i < length; ++i)
                if (offset + i >= tailAt)
                    piece[i] = tail[offset + i - tailAt];
            return piece;
        });
    }
};

TEST(PhotoTaken, TheMoovAtTheEndOfAnEightGibVideoIsReadInAFewSmallPieces) {
    // The mdat uses size 1 with an 8-byte length reaching exactly to the moov, which is the tail,
    // so the reader must skip 8 GiB. The moov holds a 1000-byte udta before a 108-byte mvhd. Its
    // time 3,787,009,445, less the 1904 offset, is 2024-01-02 03:04:05. Reading under 100 bytes
    // means the udta's contents and most of the mvhd are never requested.
    const std::uint64_t size = 8ull << 30;
    TSparseFile video;
    video.tail = Box("moov", Box("udta", std::string(1000, 'x')) + Mvhd(3'787'009'445, 0));
    const std::string ftyp = Box("ftyp", Bytes("isom\0\0\0\0"));
    video.head = ftyp + BigEndianBytes(1, 4) + "mdat" +
                 BigEndianBytes(size - ftyp.size() - video.tail.size(), 8);
    // The head is the file's first kPhotoHeadBytes, here the box headers followed by zeros of the
    // mdat.
    video.head.resize(kPhotoHeadBytes, '\0');
    video.size = size;
    TFileBytes file = video.Bytes();
    EXPECT_EQ(PhotoTakenMoment(file).year, 2024);
    EXPECT_LE(video.reads, 4);
    EXPECT_LT(video.bytesRead, 100u);
}

TEST(PhotoTaken, AJpegOfMoreThanFourGibIsReadFromItsHeadAlone) {
    TSparseFile photo;
    photo.head = Jpeg(TiffBlock(false, {{0x9003, DateText("2024:01:02 12:34:56")}}));
    photo.head.resize(kPhotoHeadBytes, '\0');
    // One byte past 4 GiB, so the size does not fit in 32 bits. The Exif lies within the head, and
    // no piece may be read.
    photo.size = (4ull << 30) + 1;
    TFileBytes file = photo.Bytes();
    EXPECT_EQ(PhotoTakenMoment(file), Moment(2024, 1, 2, 12, 34, 56));
    EXPECT_EQ(photo.reads, 0);
}

TEST(PhotoTaken, ADateFartherThanTheReadsAllowIsOutOfReach) {
    const std::string tiff = TiffBlock(true, {{0x9003, DateText("2024:01:01 00:00:00")}});
    // A JPEG whose APP segments of 64 KiB each push its Exif far into the file.
    std::string jpeg = "\xFF\xD8";
    // Each APP2 segment has length 0xFFFF, covering its 2 length bytes and 0xFFFD more, so each
    // takes 65,537 bytes. After the SOI, the 20 segments put the Exif at byte 1,310,742.
    for (int i = 0; i < 20; ++i)
        jpeg += "\xFF\xE2\xFF\xFF" + std::string(0xFFFD, 'i');
    // The substring drops the second SOI.
    jpeg += Jpeg(tiff).substr(2);
    const std::string_view head = std::string_view(jpeg).substr(0, kPhotoHeadBytes);

    // Without a reader, the head alone cannot reach the Exif, so the reason must be
    // kDateOutOfReach. The inner catch checks the message and rethrows for EXPECT_THROW.
    TFileBytes headOnly(head, jpeg.size());
    EXPECT_THROW(
        {
            try {
                PhotoTakenMoment(headOnly);
            } catch (const ETakenMomentError& e) {
                EXPECT_EQ(e.Message(), kDateOutOfReach);
                throw;
            }
        },
        ETakenMomentError);

    int reads = 0;
    // With a reader, the same file gives its date within kMaxPieceReads reads.
    TFileBytes withReads(head, jpeg.size(), [&](std::uint64_t offset, std::size_t length) {
        ++reads;
        return jpeg.substr(offset, length);
    });
    EXPECT_EQ(PhotoTakenMoment(withReads).year, 2024);
    EXPECT_LE(reads, kMaxPieceReads);
}

}  // namespace
