/*
 * Derives what a chosen time source means for display and storage: the offset it adds, the caption
 * shown in place of the pickers, and the kind's number in the settings.
 */
#include "stamp/stamp_source.h"

TTimeOffset TStampSource::AddedOffset() const {
    switch (kind) {
        case TStampSourceKind::Shift:
            return offset;
        case TStampSourceKind::PhotoTaken:
        case TStampSourceKind::NameDate:
            // PhotoTaken and NameDate add the offset only when offsetDated is set; Pickers and
            // ReferenceFile fall to the default and add nothing.
            return offsetDated ? offset : TTimeOffset{};
        default:
            return {};
    }
}

namespace {

// The last part of a path, for a label too narrow for the whole.
std::string_view LastPart(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    // Splits at either separator, so C:\x/a.jpg gives a.jpg; a name with neither separator comes
    // back whole.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string WithOffset(std::string caption, const TStampSource& source) {
    // Goes by AddedOffset, not offset, so a NameDate source with offsetDated false keeps a bare
    // caption even when offset is nonzero.
    if (source.AddedOffset().seconds != 0)
        caption.append(" ").append(TimeOffsetText(source.offset));
    return caption;
}

}  // namespace

std::string StampSourceCaption(const TStampSource& source) {
    switch (source.kind) {
        case TStampSourceKind::Pickers:
            return {};
        case TStampSourceKind::Shift:
            return TimeOffsetText(source.offset) + " ずつずらす";
        case TStampSourceKind::PhotoTaken:
            return WithOffset("撮影日時 (Exif)", source);
        case TStampSourceKind::NameDate:
            return WithOffset("ファイル名の日付", source);
        case TStampSourceKind::ReferenceFile:
            return std::string("別のファイルと同じ日時: ").append(LastPart(source.referenceFile));
    }
    return {};
}

int StampSourceNumber(TStampSourceKind kind) {
    return static_cast<int>(kind) + 1;
}

std::optional<TStampSourceKind> StampSourceOfNumber(long long number) {
    // The upper bound is ReferenceFile's number, 5, so it holds only while ReferenceFile stays the
    // last enumerator; 3 gives PhotoTaken, while 0 and 6 give none.
    if (number < 1 || number > StampSourceNumber(TStampSourceKind::ReferenceFile))
        return std::nullopt;
    return static_cast<TStampSourceKind>(number - 1);
}
