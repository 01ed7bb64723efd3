// SPDX-License-Identifier: GPL-3.0-or-later
// Astronomy tests: the machine's clock set to a chosen local moment, the
// five Moon steps run as the run loop runs them, and the independent
// ephemeris (PyEphem, Debian's python3-ephem).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "astro/azel36.h"
#include "platform/machine/Clock.h"
#include "support/Subprocess.h"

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

// Runs a PyEphem script with one argument a row; its standard output. The
// oracle is installed by scripts/deps.sh: a missing one fails the test.
inline std::string RunEphemeris(const char* script, const std::vector<std::string>& rows,
                                const std::filesystem::path& dir) {
    std::vector<std::string> args = {"-c", script};
    args.insert(args.end(), rows.begin(), rows.end());
    const korvel_test::ProcessResult oracle = korvel_test::RunProcess("/usr/bin/python3", args, dir, 60);
    EXPECT_EQ(oracle.exit_code, 0) << "the ephemeris oracle did not run (scripts/deps.sh installs python3-ephem): "
                                   << oracle.err;
    return oracle.out;
}

}  // namespace astro_test
