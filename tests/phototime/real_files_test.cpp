// The reader against files that real tools made (tests/phototime/make-fixtures: ImageMagick,
// exiftool, ffmpeg) and against what exiftool itself reads from them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "phototime/photo_taken.h"

#ifndef VARROW_PHOTOTIME_FIXTURES
#error "VARROW_PHOTOTIME_FIXTURES names the folder of the real files"
#endif

namespace {

const std::string kFixtures = VARROW_PHOTOTIME_FIXTURES;

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::vector<std::string>> ExiftoolReadings() {
    std::ifstream in(kFixtures + "/exiftool-readings.tsv");
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

// What exiftool's reading says the reader must give: the first Exif date present (with its own
// zone and fraction), else the video's creation time; as text, or the failure.
std::string ExpectedReading(const std::vector<std::string>& row) {
    // Columns: name; DateTimeOriginal, its zone, its fraction; the same for CreateDate
    // (DateTimeDigitized) and ModifyDate (DateTime); QuickTime's CreateDate.
    for (std::size_t date = 1; date <= 7; date += 3) {
        if (row.at(date) == "-")
            continue;
        int y, mo, d, h, mi, s;
        if (std::sscanf(row[date].c_str(), "%d:%d:%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6 ||
            mo == 0 || d == 0)
            return std::string(kBadTakenDate);
        std::string fraction = row.at(date + 2) == "-" ? "" : row[date + 2];
        fraction = (fraction + "0000000").substr(0, 7);
        return row[date] + " zone " + row.at(date + 1) + " ." + fraction;
    }
    if (row.at(10) != "-")
        return row[10] + " UTC";
    return std::string(kNoTakenDate);
}

std::string ReaderReading(const std::string& bytes) {
    // The way the program reads a file: its head, and pieces further in on request.
    const std::string_view head = std::string_view(bytes).substr(0, kPhotoHeadBytes);
    TFileBytes file(head, bytes.size(), [&](std::uint64_t offset, std::size_t length) {
        return bytes.substr(offset, length);
    });
    try {
        const TTakenMoment m = PhotoTakenMoment(file);
        char text[96];
        std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", m.year, m.month, m.day,
                      m.hour, m.minute, m.second);
        if (m.isUtc)
            return std::string(text) + " UTC";
        std::string zone = "-";
        if (m.utcOffsetMinutes) {
            const int minutes =
                *m.utcOffsetMinutes < 0 ? -*m.utcOffsetMinutes : *m.utcOffsetMinutes;
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", *m.utcOffsetMinutes < 0 ? '-' : '+',
                          minutes / 60, minutes % 60);
            zone = buffer;
        }
        char fraction[16];
        std::snprintf(fraction, sizeof fraction, "%07u", m.fraction100ns);
        return std::string(text) + " zone " + zone + " ." + fraction;
    } catch (const ETakenMomentError& e) {
        return e.Message();
    }
}

TEST(RealFiles, EachFileReadsAsExiftoolReadsIt) {
    const auto rows = ExiftoolReadings();
    ASSERT_GE(rows.size(), 15u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 11u);
        SCOPED_TRACE(row[0]);
        const std::string bytes = FileBytes(kFixtures + "/" + row[0]);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(ReaderReading(bytes), ExpectedReading(row));
    }
}

TEST(RealFiles, CutShortTheyFailWithAReasonAndNeverCrash) {
    for (const auto& row : ExiftoolReadings()) {
        SCOPED_TRACE(row[0]);
        const std::string bytes = FileBytes(kFixtures + "/" + row[0]);
        // Every cut of a small file: each gives a moment or a failure with a reason.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const std::string_view cut = std::string_view(bytes).substr(0, length);
            TFileBytes file(cut, cut.size());
            try {
                PhotoTakenMoment(file);
            } catch (const ETakenMomentError& e) {
                EXPECT_FALSE(e.Message().empty());
            }
        }
    }
}

}  // namespace
