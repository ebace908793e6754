#include <gtest/gtest.h>

#include <deque>

#include "stamp/presets.h"
#include "tests/support/moments.h"

namespace {
// Hands out its readings in order, and fails the test when asked once too often.
class ScriptedClock : public LocalClock {
  public:
    explicit ScriptedClock(std::initializer_list<Moment> readings) : readings_(readings) {}
    Moment Now() override {
        if (readings_.empty()) {
            ADD_FAILURE() << "clock read too often";
            return 0;
        }
        const Moment m = readings_.front();
        readings_.pop_front();
        return m;
    }

  private:
    std::deque<Moment> readings_;
};
}  // namespace

TEST(PresetCurrentTime, BothPickersGetOneReadingEvenAsMidnightPasses) {
    // The clock passes midnight between a first reading and a second.
    const Moment lastMoment = At(2026, 12, 31, 23, 59, 59, 999);
    ScriptedClock clock{lastMoment, At(2027, 1, 1)};
    TDateTimePicker date(1.0), time(2.0);
    PresetCurrentTime(date, time, clock);
    EXPECT_EQ(Millis(date.Date()), Millis(lastMoment));
    EXPECT_EQ(Millis(time.Time()), Millis(lastMoment));
}

TEST(PresetNearestMidnight, BeforeNoonTodayFromNoonTomorrowFromOneReading) {
    struct Case {
        Moment now;
        Moment expected;
    } cases[] = {
        {At(2026, 3, 4, 11, 59, 59, 999), At(2026, 3, 4)},
        {At(2026, 3, 4, 12, 0, 0, 0), At(2026, 3, 5)},
        {At(2026, 12, 31, 23, 30), At(2027, 1, 1)},
        {At(2026, 3, 4, 0, 0, 0, 0), At(2026, 3, 4)},
        // The last moment of a day: the readings after it are on the next day.
        {At(2026, 12, 31, 23, 59, 59, 999), At(2027, 1, 1)},
    };
    for (const Case& c : cases) {
        const Moment later = c.now + 1.0 / 86'400'000;
        ScriptedClock clock{c.now, later, later};
        TDateTimePicker date(At(2001, 1, 1, 17, 45)), time(At(2002, 2, 2, 3, 4));
        PresetNearestMidnight(date, time, clock);
        EXPECT_EQ(Millis(date.Date()), Millis(c.expected)) << SplitMoment(c.now).hour;
        EXPECT_EQ(Millis(time.Time()), Millis(c.expected));
    }
}
