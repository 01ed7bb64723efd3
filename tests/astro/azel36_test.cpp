// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon's helpers, texts and steps: day numbers, rounding to whole
// degrees, the quadrants, the controller value, the refraction window, the
// UT date across local midnight, and numbers where a quotient has no value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "AstroTestUtil.h"
#include "astro/azel36.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180;

TEST(FNJulian, CountsDaysFromTheReferenceDates) {
    EXPECT_EQ(azel36::FNJulian(2000, 1, 1), 53997);
    EXPECT_EQ(azel36::FNJulian(1950, 1, 1), 35735);
    EXPECT_EQ(azel36::FNJulian(1900, 1, 1), 17472);
    EXPECT_EQ(azel36::FNJulian(2000, 3, 1) - azel36::FNJulian(2000, 2, 28), 2);  // a leap day
    EXPECT_EQ(azel36::FNJulian(2001, 3, 1) - azel36::FNJulian(2001, 2, 28), 1);
    EXPECT_EQ(azel36::FNJulian(2001, 1, 1) - azel36::FNJulian(2000, 1, 1), 366);
    EXPECT_EQ(azel36::FNJulian(2039, 9, 18) - 35735, 32767);  // the old 16-bit limit
}

TEST(FNA, RoundsDegreesPlusAFiftieth) {
    struct Case {
        double degrees;
        std::int16_t shown;
    };
    for (const Case c : {Case{12.44, 12}, Case{12.46, 13}, Case{-5.3, -5}, Case{0.3, 0}, Case{-0.3, 0},
                         Case{359.4, 359}, Case{89.96, 90}, Case{-89.96, -90}})
        EXPECT_EQ(azel36::FNA(c.degrees * kDeg), c.shown) << c.degrees;
    EXPECT_EQ(azel36::FNA(6.2831853), 360);  // a zero azimuth made 2 pi
}

TEST(FNAtan2, PutsTheAngleInTheHalfTurnOfTheCosine) {
    constexpr double pi = std::numbers::pi;
    struct Case {
        double s, c, angle;
    };
    for (const Case k : {Case{1, 1, pi / 4}, Case{1, -1, 3 * pi / 4}, Case{-1, -1, -3 * pi / 4}, Case{-1, 1, -pi / 4},
                         Case{1, 0, pi / 2}, Case{-1, 0, -pi / 2}, Case{0, 0, 0}, Case{0, 1, 0}})
        EXPECT_NEAR(azel36::FNAtan2(k.s, k.c), k.angle, 1e-8) << k.s << ", " << k.c;
    EXPECT_NEAR(azel36::FNC(2.25), 0.25 * 6.2831853, 1e-12);
    EXPECT_NEAR(azel36::FNC(-1.25), -0.25 * 6.2831853, 1e-12);
}

class MoonText : public ProgramTest {};

TEST_F(MoonText, JoinsAzimuthElevationAndTheControllerValue) {
    struct Case {
        double az_deg, el_deg;
        const char* text;
    };
    for (const Case c : {Case{127, 23, "127:23:68"}, Case{359.96, 0, "360:0:20"}, Case{200.2, -5.3, "200:-5:9"},
                         Case{45, 90, "45:90:208"}, Case{10, 67, "10:67:160"}}) {
        azel36::az = c.az_deg * kDeg;
        azel36::el = c.el_deg * kDeg;
        EXPECT_EQ(azel36::getTLMazel(), c.text);
    }
}

// The elevation step with the Moon at `elevation` on the station's equator
// and no parallax (an endless range); returns what the refraction term took.
double RefractionTerm(double elevation) {
    azel36::ELlat = 0;
    azel36::ELlon = 0;
    azel36::decc = 0;
    azel36::gast = 0;
    azel36::ra = -(std::numbers::pi / 2 - elevation);
    azel36::Range = 1e300;
    azel36::CalcElevation();
    return azel36::fel - azel36::el;
}

TEST_F(MoonText, RefractionTermOnlyFromTheHorizonToSixteenDegrees) {
    struct Case {
        double el_deg, term;
    };
    for (const Case c : {Case{0, 0.0098355}, Case{10, 0.0015443}, Case{15.99, 0.0009704}, Case{16.01, 0}, Case{40, 0},
                         Case{-0.01, 0}, Case{-20, 0}})
        EXPECT_NEAR(RefractionTerm(c.el_deg * kDeg), c.term, 2e-6) << c.el_deg;
}

TEST_F(MoonText, NoNumberIsLostAtTheZenithOrThePoles) {
    // The Moon straight overhead: no azimuth to be had, but a number.
    azel36::ELlat = azel36::decc = 0.4;
    azel36::ELlon = azel36::gast = azel36::ra = 0;
    azel36::Range = 384400;
    azel36::CalcElevation();
    azel36::CalcAzimuth();
    EXPECT_TRUE(std::isfinite(azel36::az));
    EXPECT_EQ(azel36::getTLMazel().substr(azel36::MyAzm.Length()), ":90:208");

    // A station at either pole, through all the steps.
    for (double pole : {90.0, -90.0}) {
        Varibl::rawulatd = pole;
        astro_test::MoonSteps();
        const std::string text = azel36::getTLMazel();
        EXPECT_TRUE(std::isfinite(azel36::az) && std::isfinite(azel36::el)) << text;
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
        EXPECT_GT(azel36::az, 0);
        EXPECT_LE(azel36::az, 6.2831853);
    }
}

TEST_F(MoonText, AzimuthDueNorthIsShownAs360) {
    // On the meridian north of the zenith the azimuth's sine is 0.
    azel36::ELlat = 0;
    azel36::decc = 0.3;
    azel36::uha = 0;
    azel36::geoel = azel36::fel = 60 * kDeg;
    azel36::CalcAzimuth();
    EXPECT_DOUBLE_EQ(azel36::az, 6.2831853);
    EXPECT_EQ(azel36::getTLMazel().substr(0, 4), "360:");
}

class MoonSteps : public ProgramTest {};

TEST_F(MoonSteps, TheUtDateChangesAtUtMidnightInBothDirections) {
    struct Case {
        int local[5];  // year, month, day, hour, minute
        std::int16_t timezone;
        std::int16_t ay1, am1, ad1, passed_time;
    };
    for (const Case c :
         {Case{{2026, 12, 31, 20, 5}, 6, 2027, 1, 1, 205}, Case{{2027, 1, 1, 1, 10}, -3, 2026, 12, 31, 2210},
          Case{{2026, 6, 10, 23, 59}, 0, 2026, 6, 10, 2359}}) {
        astro_test::SetClock(c.local[0], c.local[1], c.local[2], c.local[3], c.local[4], 0);
        Varibl::timezone = c.timezone;
        azel36::timeofday();
        azel36::isolate();
        EXPECT_EQ(azel36::ay1, c.ay1);
        EXPECT_EQ(azel36::am1, c.am1);
        EXPECT_EQ(azel36::ad1, c.ad1);
        EXPECT_EQ(azel36::PassedTime, c.passed_time);
        EXPECT_EQ(azel36::beginjul, azel36::FNJulian(c.ay1, c.am1, c.ad1));
        EXPECT_EQ(azel36::datejul, azel36::beginjul);
        EXPECT_NEAR(azel36::t, (c.passed_time / 100 * 60 + c.passed_time % 100) / 1440.0, 1e-12);
    }
}

TEST_F(MoonSteps, SecondsAreNotUsedAndTheDistanceHoldsForTheUtDay) {
    Varibl::rawulatd = 41.52;
    Varibl::rawulond = 88.5;
    auto at = [](int hour, int minute, int second) {
        astro_test::SetClock(2026, 12, 22, hour, minute, second);
        astro_test::MoonSteps();
        return azel36::state;
    };
    const azel36::State early = at(12, 34, 5), late = at(12, 34, 55), evening = at(23, 59, 0), next = at(12, 35, 0);
    EXPECT_EQ(early.az, late.az);
    EXPECT_EQ(early.el, late.el);
    EXPECT_EQ(early.Range, evening.Range);
    EXPECT_NE(early.az, next.az);
    EXPECT_GT(early.Range, 356000);  // perigee to apogee
    EXPECT_LT(early.Range, 407000);
    // The day before's noon: the next UT day has another distance.
    astro_test::SetClock(2026, 12, 23, 0, 0, 0);
    astro_test::MoonSteps();
    EXPECT_NE(azel36::Range, early.Range);
}

}  // namespace
