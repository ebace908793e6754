#pragma once
// Where a stamp drop takes each object's times from: 日時の決め方 in the stamping area's menu,
// kept for the user, and the command line's /shift, /exif and /name.
#include <optional>
#include <string>
#include <string_view>

#include "phototime/time_offset.h"

enum class TStampSourceKind {
    Pickers,        // one moment for all: the pickers', by the 2-second rule unless exactSeconds
    Shift,          // each time its own value plus the offset
    PhotoTaken,     // when the photo or video was taken, from the file's own data
    NameDate,       // the date and time in the object's name
    ReferenceFile,  // the reference file's own times, each to the 100 ns
};

struct TStampSource {
    TStampSourceKind kind = TStampSourceKind::Pickers;
    // ずらす's offset; kept while another source is chosen, so that it is there when chosen again.
    TTimeOffset offset;
    // Whether PhotoTaken and NameDate add the offset too ("撮影日時 +9:00" for a camera left on
    // UTC).
    bool offsetDated = false;
    // The pickers' moment keeps an odd second (秒まで正確に).
    bool exactSeconds = false;
    std::string referenceFile;

    bool operator==(const TStampSource&) const = default;

    // The offset this source adds to the times it gives.
    TTimeOffset AddedOffset() const;
};

// What a drop with the source does, for the label that stands in for the pickers while it is
// chosen: "−0:52 ずつずらす", "撮影日時 (Exif) +9:00", "ファイル名の日付",
// "別のファイルと同じ日時: a.jpg". Empty for the pickers, which show their own.
std::string StampSourceCaption(const TStampSource& source);

// The kind as kept in the settings, and back; none for a value no kind has.
int StampSourceNumber(TStampSourceKind kind);
std::optional<TStampSourceKind> StampSourceOfNumber(long long number);
