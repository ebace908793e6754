/*
 * Reads and writes the stamping options and the drop's time source as named settings values, one
 * value per field. Loading starts from each struct's defaults and overwrites a field only when its
 * value is present and parses, so a missing or malformed value leaves just that field at its
 * default. Saving writes every field back unconditionally.
 */
#include "stamp/stamp_settings.h"

#include "framework/settings.h"

namespace {
constexpr wchar_t kTimesValue[] = L"StampTimes";
constexpr wchar_t kFolderContentsValue[] = L"StampFolderContents";
}  // namespace

StampOptions LoadStampOptions() {
    StampOptions options;
    // Letters that StampTimesFromLetters rejects leave options.times at its default.
    if (const std::optional<std::string> letters = ReadSettingString(kTimesValue)) {
        if (const std::optional<StampTimes> times = StampTimesFromLetters(*letters))
            options.times = *times;
    }
    // Any nonzero number reads as true, not only the 1 that saving writes.
    if (const std::optional<DWORD> contents = ReadSettingDword(kFolderContentsValue))
        options.folderContents = *contents != 0;
    return options;
}

void SaveStampOptions(const StampOptions& options) {
    WriteSettingString(kTimesValue, StampTimesLetters(options.times));
    WriteSettingDword(kFolderContentsValue, options.folderContents ? 1 : 0);
}

namespace {
constexpr wchar_t kSourceValue[] = L"StampSource";
constexpr wchar_t kShiftValue[] = L"StampShift";
constexpr wchar_t kShiftDatedValue[] = L"StampShiftDated";
constexpr wchar_t kExactSecondsValue[] = L"StampExactSeconds";
constexpr wchar_t kReferenceValue[] = L"StampReference";
}  // namespace

TStampSource LoadStampSource() {
    TStampSource source;
    if (const std::optional<std::string> shift = ReadSettingString(kShiftValue)) {
        // An offset text that no longer parses is dropped silently, keeping the default offset.
        try {
            source.offset = ParseTimeOffset(*shift);
        } catch (const ETimeOffsetError&) {
        }
    }
    if (const std::optional<DWORD> dated = ReadSettingDword(kShiftDatedValue))
        source.offsetDated = *dated != 0;
    if (const std::optional<DWORD> exact = ReadSettingDword(kExactSecondsValue))
        source.exactSeconds = *exact != 0;
    if (const std::optional<std::string> reference = ReadSettingString(kReferenceValue))
        source.referenceFile = *reference;
    // The kind is read after the reference name so that the check below sees both; a number
    // outside 1 to 5 keeps the default kind.
    if (const std::optional<DWORD> number = ReadSettingDword(kSourceValue)) {
        if (const std::optional<TStampSourceKind> kind = StampSourceOfNumber(*number))
            source.kind = *kind;
    }
    // For example, StampSource 5 with an empty StampReference comes back as the pickers.
    if (source.kind == TStampSourceKind::ReferenceFile && source.referenceFile.empty())
        source.kind = TStampSourceKind::Pickers;
    return source;
}

void SaveStampSource(const TStampSource& source) {
    WriteSettingDword(kSourceValue, static_cast<DWORD>(StampSourceNumber(source.kind)));
    // Written even when the kind is not Shift.
    WriteSettingString(kShiftValue, TimeOffsetText(source.offset));
    WriteSettingDword(kShiftDatedValue, source.offsetDated ? 1 : 0);
    WriteSettingDword(kExactSecondsValue, source.exactSeconds ? 1 : 0);
    WriteSettingString(kReferenceValue, source.referenceFile);
}
