#include "stamp/presets.h"

// Each preset reads the clock once: two readings can fall on either side of midnight, and the
// date of one with the time of the other is a moment a day away from now.

void PresetCurrentTime(TDateTimePicker& datePicker, TDateTimePicker& timePicker,
                       LocalClock& clock) {
    const Moment now = clock.Now();
    datePicker.Replace(now);
    timePicker.Replace(now);
}

void PresetNearestMidnight(TDateTimePicker& datePicker, TDateTimePicker& timePicker,
                           LocalClock& clock) {
    const Moment now = clock.Now();
    const bool beforeNoon = SplitMoment(now).hour < 12;
    datePicker.SetDate(beforeNoon ? now : now + 1.0);
    datePicker.SetTime(0.0);
    timePicker.Replace(datePicker.Date());
}
