#include "framework/settings.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from a key with none of its values.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        for (const wchar_t* name : {L"TestString", L"TestDword"})
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Varrow", name);
    }
};

TEST_F(SettingsTest, ValuesComeBackAsWritten) {
    WriteSettingString(L"TestString", "SHA256 \xE6\xA4\x9C\xE8\xA8\xBC");  // 検証
    WriteSettingDword(L"TestDword", 0xFFFFFFFF);
    EXPECT_EQ(ReadSettingString(L"TestString"), "SHA256 \xE6\xA4\x9C\xE8\xA8\xBC");
    EXPECT_EQ(ReadSettingDword(L"TestDword"), 0xFFFFFFFFu);
}

TEST_F(SettingsTest, MissingAndMistypedValuesReadAsAbsent) {
    EXPECT_FALSE(ReadSettingString(L"TestString"));
    EXPECT_FALSE(ReadSettingDword(L"TestDword"));
    // Each written as the other's type, as a hand-edited registry might hold them.
    WriteSettingDword(L"TestString", 1);
    WriteSettingString(L"TestDword", "1");
    EXPECT_FALSE(ReadSettingString(L"TestString"));
    EXPECT_FALSE(ReadSettingDword(L"TestDword"));
}

}  // namespace
