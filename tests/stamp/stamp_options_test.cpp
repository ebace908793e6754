/*
 * Checks that each non-empty choice of the three times turns into letters, one per chosen time,
 * and back again, and that parsing takes any letter order but refuses malformed strings.
 */
#include "stamp/stamp_options.h"

#include <gtest/gtest.h>

TEST(StampTimesLetters, EveryChoiceGoesToLettersAndBack) {
    // bits 1 to 7 covers every non-empty choice; an empty choice has no letters to parse.
    for (int bits = 1; bits < 8; ++bits) {
        const StampTimes times{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
        const std::string letters = StampTimesLetters(times);
        EXPECT_EQ(static_cast<int>(letters.size()), times.Count());
        EXPECT_EQ(StampTimesFromLetters(letters), times) << letters;
    }
    EXPECT_EQ(StampTimesLetters(StampTimes{}), "CWA");
}

TEST(StampTimesFromLetters, TakesAnyOrderAndRefusesWhatNamesNoTimeOrNone) {
    EXPECT_EQ(StampTimesFromLetters("AWC"), StampTimes{});
    EXPECT_EQ(StampTimesFromLetters("A"), (StampTimes{false, false, true}));
    for (const char* damaged : {"", "c", "CX", "CC", "C W", "CWAA"})
        EXPECT_FALSE(StampTimesFromLetters(damaged)) << '"' << damaged << '"';
}
