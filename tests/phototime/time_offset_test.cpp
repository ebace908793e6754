/*
 * Checks ParseTimeOffset and TimeOffsetText in both directions. Each typed offset must read to the
 * expected number of seconds and print as the expected text, and that text must parse back to an
 * equal offset. A second table feeds malformed text and requires an ETimeOffsetError whose message
 * holds a fragment naming the fault and also a sample of correct input.
 */
#include "phototime/time_offset.h"

#include <gtest/gtest.h>

namespace {

// Seconds in a minute, an hour and a day, so the expected counts read as sums: +1 02:30:00 is
// 86400 + 7200 + 1800 = 95400.
constexpr std::int64_t kMinute = 60, kHour = 3600, kDay = 86400;

TEST(TimeOffset, ReadsWhatTheUserTypesAndShowsItBackTheSame) {
    const struct {
        std::string_view typed;
        std::int64_t seconds;
        std::string_view shown;
    } cases[] = {
        {"+1 02:30:00", kDay + 2 * kHour + 30 * kMinute, "+1 02:30"},
        {"-0:52", -52 * kMinute,
         "\xE2\x88\x92"
         "0:52"},
        {"+9:00", 9 * kHour, "+9:00"},
        {"9:00", 9 * kHour, "+9:00"},
        {"-1 0:00:00", -kDay,
         "\xE2\x88\x92"
         "1 00:00"},
        {"+0:00:30", 30, "+0:00:30"},
        {"+48:00", 2 * kDay, "+2 00:00"},
        {"  -12:34:56  ", -(12 * kHour + 34 * kMinute + 56),
         "\xE2\x88\x92"
         "12:34:56"},
        {"+0:00", 0, "+0:00"},
        {"\xE2\x88\x92"
         "0:52",
         -52 * kMinute,
         "\xE2\x88\x92"
         "0:52"},
        {"\xEF\xBC\x8B\xEF\xBC\x99\xEF\xBC\x9A\xEF\xBC\x90\xEF\xBC\x90", 9 * kHour, "+9:00"},
        {"+2\xE3\x80\x80"
         "03:00",
         2 * kDay + 3 * kHour, "+2 03:00"},
        {"+99999 23:59:59", 99999 * kDay + kDay - 1, "+99999 23:59:59"},
    };
    // Hours past 23 fold into days when shown: +48:00 reads as 172800 seconds and prints as +2
    // 00:00.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const TTimeOffset offset = ParseTimeOffset(c.typed);
        EXPECT_EQ(offset.seconds, c.seconds);
        EXPECT_EQ(TimeOffsetText(offset), c.shown);
        // The shown form must itself be valid input, so any change to TimeOffsetText's layout that
        // the parser cannot read fails here.
        EXPECT_EQ(ParseTimeOffset(TimeOffsetText(offset)), offset);
    }
}

TEST(TimeOffset, BadInputSaysWhatIsWrong) {
    const struct {
        std::string_view typed, says;
    } cases[] = {
        {"", "書かれていません"},
        {"   ", "書かれていません"},
        {"+", "読めません"},
        {"52", "読めません"},
        {"+1 day", "読めません"},
        {"0:5", "分は 2 桁"},
        {"0:60", "分は 00 から 59"},
        {"0:00:7", "秒は 2 桁"},
        {"0:00:60", "秒は 00 から 59"},
        {"+1 24:00", "0 から 23"},
        {"+1 123:00", "桁が多すぎます"},
        {"1234567:00", "桁が多すぎます"},
        {"+100000 00:00", "日数が大きすぎます"},
        {"+0:52 x", "余分な文字"},
        {"+0:52:00:00", "余分な文字"},
        {"+-0:52", "読めません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        try {
            ParseTimeOffset(c.typed);
            ADD_FAILURE() << "read";
        } catch (const ETimeOffsetError& e) {
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
            // Every error message, whatever the fault, must also carry the sample +1 02:30:00, so
            // the user sees a form that reads.
            EXPECT_NE(e.Message().find("+1 02:30:00"), std::string::npos);
        }
    }
}

}  // namespace
