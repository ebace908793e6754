#pragma once
#include <cmath>
#include <cstdint>

#include "stamp/moment.h"
#include "stamp/presets.h"

inline Moment At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return MomentFromFields({y, mo, d, h, mi, s, ms});
}

constexpr double kOneMillisecond = 1.0 / 86'400'000;

// A moment as its whole count of milliseconds, which is all a picker or a stamp carries. Tests
// compare moments this way, never as doubles fresh from arithmetic.
inline std::int64_t Millis(Moment m) {
    return std::llround(m * static_cast<double>(kMillisecondsPerDay));
}

// A clock that always reads the same moment.
class FixedClock : public LocalClock {
  public:
    explicit FixedClock(Moment now) : now_(now) {}
    Moment Now() override { return now_; }

  private:
    Moment now_;
};
