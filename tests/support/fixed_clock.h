#pragma once
// A clock that always says the same moment, for the preset buttons.
#include "stamp/presets.h"

class FixedClock : public LocalClock {
  public:
    explicit FixedClock(Moment now) : now_(now) {}
    Moment Now() override { return now_; }

  private:
    Moment now_;
};
