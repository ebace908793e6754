#include "stamp/stamp_settings.h"

#include "framework/settings.h"

namespace {
constexpr wchar_t kTimesValue[] = L"StampTimes";
constexpr wchar_t kFolderContentsValue[] = L"StampFolderContents";
}  // namespace

StampOptions LoadStampOptions() {
    StampOptions options;
    if (const std::optional<std::string> letters = ReadSettingString(kTimesValue)) {
        if (const std::optional<StampTimes> times = StampTimesFromLetters(*letters))
            options.times = *times;
    }
    if (const std::optional<DWORD> contents = ReadSettingDword(kFolderContentsValue))
        options.folderContents = *contents != 0;
    return options;
}

void SaveStampOptions(const StampOptions& options) {
    WriteSettingString(kTimesValue, StampTimesLetters(options.times));
    WriteSettingDword(kFolderContentsValue, options.folderContents ? 1 : 0);
}
