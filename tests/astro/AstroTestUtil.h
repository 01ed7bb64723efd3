// Astronomy tests: the machine's clock set to a chosen local moment, and the
// five Moon steps run as the run loop runs them.
#pragma once

#include <cstdint>
#include <ctime>

#include "astro/azel36.h"
#include "platform/machine/Clock.h"

namespace astro_test {

// Moves the sim clock to the given local date and time, 0 hundredths.
inline void SetClock(int year, int month, int day, int hour, int minute, int second) {
    const Clock::LocalDateTime now = Clock::Local();
    std::tm from{}, to{};
    from.tm_year = now.year - 1900;
    from.tm_mon = now.month - 1;
    from.tm_mday = now.day;
    from.tm_hour = now.hour;
    from.tm_min = now.minute;
    from.tm_sec = now.second;
    to.tm_year = year - 1900;
    to.tm_mon = month - 1;
    to.tm_mday = day;
    to.tm_hour = hour;
    to.tm_min = minute;
    to.tm_sec = second;
    const std::int64_t delta_s = static_cast<std::int64_t>(timegm(&to)) - static_cast<std::int64_t>(timegm(&from));
    Clock::ShiftLocal_us(delta_s * 1000000 - static_cast<std::int64_t>(now.sec100) * 10000);
}

inline void MoonSteps() {
    azel36::timeofday();
    azel36::isolate();
    azel36::CalcLatLonOfMoon();
    azel36::CalcRgtAscenAndDec();
    azel36::CalcSiderealTime();
    azel36::CalcElevation();
    azel36::CalcAzimuth();
}

}  // namespace astro_test
