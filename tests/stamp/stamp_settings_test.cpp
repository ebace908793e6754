/*
 * Checks the stamp options' round trip through the per-user registry settings: saved values load
 * back, missing ones give the defaults, and each unreadable value falls back on its own.
 */
#include "stamp/stamp_settings.h"

#include <gtest/gtest.h>

#include "framework/settings.h"

namespace {

class StampSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        // Both values are removed before and after each test, so that no test and no earlier run
        // sees another's options.
        for (const wchar_t* name : {L"StampTimes", L"StampFolderContents"})
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Varrow", name);
    }
};

TEST_F(StampSettingsTest, SavedOptionsComeBackAndMissingOnesAreTheDefaults) {
    EXPECT_EQ(LoadStampOptions(), StampOptions{});
    const StampOptions chosen{{false, true, false}, true};
    SaveStampOptions(chosen);
    // The times are stored as their letters and folder contents as a DWORD.
    EXPECT_EQ(ReadSettingString(L"StampTimes"), "W");
    EXPECT_EQ(ReadSettingDword(L"StampFolderContents"), 1u);
    EXPECT_EQ(LoadStampOptions(), chosen);
}

TEST_F(StampSettingsTest, UnreadableValuesGiveTheirDefaultsEachOnItsOwn) {
    WriteSettingString(L"StampTimes", "XYZ");
    WriteSettingDword(L"StampFolderContents", 1);
    EXPECT_EQ(LoadStampOptions(), (StampOptions{{}, true}));
    WriteSettingString(L"StampTimes", "CA");
    // A string where a DWORD belongs is unreadable, so folder contents falls back to false while
    // "CA" loads.
    WriteSettingString(L"StampFolderContents", "1");
    EXPECT_EQ(LoadStampOptions(), (StampOptions{{true, false, true}, false}));
}

}  // namespace
