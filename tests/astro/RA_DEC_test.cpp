// SPDX-License-Identifier: GPL-3.0-or-later
// A fixed sky object: the clock's Julian date, sidereal time, the azimuth
// by quadrant, the station's longitude sign, the panel's texts, and numbers
// at the zenith and the poles; the conversion checked against PyEphem.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "AstroTestUtil.h"
#include "astro/RA_DEC.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

class SkyObject : public ProgramTest {};

TEST_F(SkyObject, JulianDateOfTheClock) {
    struct Case {
        int moment[6];
        double jd;
    };
    for (const Case c : {Case{{2000, 1, 1, 12, 0, 0}, 2451545.0}, Case{{2000, 3, 1, 0, 0, 0}, 2451604.5},
                         Case{{2000, 1, 1, 12, 0, 30}, 2451545.000347222}, Case{{2026, 12, 21, 18, 0, 0}, 2461396.25},
                         Case{{1985, 7, 15, 6, 30, 0}, 2446261.7708333335}, Case{{2000, 2, 29, 0, 0, 0}, 2451603.5}}) {
        astro_test::SetClock(c.moment[0], c.moment[1], c.moment[2], c.moment[3], c.moment[4], c.moment[5]);
        EXPECT_NEAR(RA_DEC::JuleTime(), c.jd, 1e-8) << c.moment[0] << "-" << c.moment[1] << "-" << c.moment[2];
    }
}

TEST(RA_DEC, ZeroArcSineAndTangent) {
    EXPECT_DOUBLE_EQ(RA_DEC::Zero(360, -30), 330);
    EXPECT_DOUBLE_EQ(RA_DEC::Zero(360, 725), 5);
    EXPECT_DOUBLE_EQ(RA_DEC::Zero(24, 24), 0);
    EXPECT_DOUBLE_EQ(RA_DEC::Zero(24, -1e-18), 0);  // not 24
    const double huge = RA_DEC::Zero(360, 1e30);    // a hand-edited file can hold this
    EXPECT_TRUE(huge >= 0 && huge < 360);
    EXPECT_EQ(RA_DEC::Zero(360, std::numeric_limits<double>::infinity()), 0);
    EXPECT_DOUBLE_EQ(RA_DEC::ArcSine(1), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(RA_DEC::ArcSine(-1), -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(RA_DEC::ArcSine(1 + 1e-15), std::numbers::pi / 2);
    EXPECT_NEAR(RA_DEC::ArcSine(0.5), std::numbers::pi / 6, 1e-15);
    EXPECT_NEAR(RA_DEC::Tangent(std::numbers::pi / 4), 1, 1e-15);
}

TEST(RA_DEC, SiderealTimeAtTheStandardEpoch) {
    double T = 1, LAST = 7, GAST = 0;
    RA_DEC::Time_Operations(2451545.0, T, LAST, GAST);
    EXPECT_EQ(T, 0);
    EXPECT_EQ(LAST, 7);
    // Mean sidereal time 18h 41m 50.548s, less the nutation term.
    EXPECT_NEAR(GAST, 18.697374558 - 0.00029 * std::sin(125.04452 * std::numbers::pi / 180), 2e-6);
}

struct Sky {
    double lha_deg, lat, dec;
    double az, el;
};

// Expected values from the spherical triangle solved with atan2.
TEST(RA_DEC, AzimuthByQuadrantOfTheHourAngle) {
    for (const Sky c : {
             Sky{0, 40, 10, 180, 60},          // on the meridian south of the zenith
             Sky{0, -30, -60, 180, 60},        // the same, southern sky
             Sky{180.5, 40, 60, 0, 10},        // just past the lower meridian: just east of north
             Sky{179.5, 40, 60, 359.746, 10},  // just before it: just west of north, unrounded
             Sky{90, 0, 0, 270, 0},            // six hours west on the equator
             Sky{270, 0, 0, 90, 0},            // six hours east
             Sky{30, 52, 20, 227.488, 50},     // afternoon: south-west, unrounded
             Sky{330, 52, 20, 133, 50},        // morning: south-east, rounded (132.51)
         }) {
        RA_DEC::SatPosRec position;
        position.SSPLat = c.dec;
        position.SSPLon = 5;  // hours
        // GAST puts the object at the given hour angle for a station on 10 E.
        const double gast = 5 + (c.lha_deg - 10) / 15;
        RA_DEC::ConvertRADectoAzEl(0, gast, position, 10, c.lat);
        EXPECT_NEAR(position.SAz, c.az, 0.01) << "LHA " << c.lha_deg << " lat " << c.lat << " dec " << c.dec;
        EXPECT_EQ(position.SEl, c.el) << "LHA " << c.lha_deg;
        EXPECT_NEAR(position.GHA, RA_DEC::Zero(360, c.lha_deg - 10), 1e-9);
    }
}

TEST(RA_DEC, ZenithAndPolesGiveNumbers) {
    for (const Sky c :
         {Sky{0, 35, 35, 180, 90}, Sky{0, 0, 90, 0, 0}, Sky{123, -70, -90, 0, 70}, Sky{0, 90, 45, 0, 45}}) {
        RA_DEC::SatPosRec position;
        position.SSPLat = c.dec;
        position.SSPLon = 0;
        RA_DEC::ConvertRADectoAzEl(0, c.lha_deg / 15, position, 0, c.lat);
        EXPECT_TRUE(std::isfinite(position.SAz)) << c.lat << " " << c.dec;
        EXPECT_EQ(position.SEl, c.el) << c.lat << " " << c.dec;
    }
    RA_DEC::SatPosRec zenith;
    zenith.SSPLat = 35;
    RA_DEC::ConvertRADectoAzEl(0, 0, zenith, 0, 35);
    EXPECT_EQ(zenith.SAz, 180);
}

class ObjectPanel : public GraphicsProgramTest {
protected:
    void SetUp() override {
        GraphicsProgramTest::SetUp();
        Varibl::ltrkulr = Graph::White;
        Varibl::datkulr = Graph::Yellow;
    }
    // Drawn into a cleared Az/El panel; the digest of the page.
    static std::uint64_t Panel(const std::function<void()>& draw) {
        Graph::ClearDevice();
        Graph::SetViewPort(603, 0, 639, 48, true);
        draw();
        Graph::SetViewPort(0, 0, 639, 349, true);
        return korvel_test::PageHash(0);
    }
};

TEST_F(ObjectPanel, ObjectOnTheLocalMeridianOfAWesternStationIsDueSouth) {
    astro_test::SetClock(2000, 1, 1, 12, 0, 0);
    double T = 0, LAST = 0, GAST = 0;
    RA_DEC::Time_Operations(RA_DEC::JuleTime(), T, LAST, GAST);
    // Local sidereal time at 88.5 W: the right ascension now on its meridian.
    Varibl::RAparams = Rtl::Str(RA_DEC::Zero(24, GAST - 88.5 / 15), 0, 6);
    Varibl::DECparams = "10.2";
    const std::uint64_t drawn = Panel([] { RA_DEC::RADECTimer(88.5, 41.5); });
    EXPECT_NEAR(RA_DEC::Position.SAz, 180, 0.01);
    EXPECT_EQ(RA_DEC::Position.SEl, 59);
    EXPECT_DOUBLE_EQ(RA_DEC::GlobalJDTime, 2451545.0);
    EXPECT_EQ(drawn, Panel([] { RA_DEC::WriteRADECazel("180", "59"); }));
}

TEST_F(ObjectPanel, LabelsAndValuesInThePanelColoursWithoutSpaces) {
    const std::uint64_t spaced = Panel([] { RA_DEC::WriteRADECazel("  7", " -3"); });
    int letters = 0, values = 0, others = 0;
    for (int y = 0; y <= 48; ++y)
        for (int x = 603; x <= 639; ++x) {
            const int colour = korvel_test::PixelOnPage(0, x, y);
            letters += colour == Graph::White;
            values += colour == Graph::Yellow;
            others += colour != Graph::White && colour != Graph::Yellow && colour != Graph::Black;
        }
    EXPECT_GT(letters, 20);
    EXPECT_GT(values, 20);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(spaced, Panel([] { RA_DEC::WriteRADECazel("7", "-3"); }));
    EXPECT_NE(spaced, Panel([] { RA_DEC::WriteRADECazel("8", "-3"); }));
}

TEST_F(ObjectPanel, EmptyOrBadTextsCountAsZero) {
    astro_test::SetClock(2026, 12, 22, 12, 0, 0);
    Varibl::RAparams = "";
    Varibl::DECparams = "abc";
    RA_DEC::RADECTimer(0, 0);
    EXPECT_EQ(RA_DEC::Position.SSPLat, 0);
    EXPECT_EQ(RA_DEC::Position.SSPLon, 0);
    EXPECT_TRUE(std::isfinite(RA_DEC::Position.SAz));
}

// Airless altitude and azimuth (degrees) of a fixed object at the equinox of
// date, from "YYYY/MM/DD HH:MM:SS lat lon_east ra_hours dec_deg" rows.
constexpr const char* kOracle = R"(
import math, sys, ephem
for row in sys.argv[1:]:
    date, time, lat, lon, ra, dec = row.split()
    o = ephem.Observer()
    o.lat, o.lon, o.elevation, o.pressure = lat, lon, 0, 0
    o.date = date + ' ' + time
    b = ephem.FixedBody()
    b._ra, b._dec, b._epoch = ephem.hours(math.radians(float(ra) * 15)), ephem.degrees(math.radians(float(dec))), o.date
    b.compute(o)
    print(math.degrees(b.alt), math.degrees(b.az))
)";

TEST_F(ObjectPanel, MatchesAnIndependentEphemerisToTheWholeDegree) {
    struct Case {
        int moment[6];  // UT
        double lat, lon_west, ra_hours, dec_deg;
        int offset = 0;  // the station's clock offset: the PC clock reads UT less it
    };
    const std::vector<Case> cases = {
        {{2026, 12, 22, 12, 0, 0}, 41.52, 88.5, 5.5755, 22.0145},       // Taurus A
        {{2026, 12, 22, 3, 30, 0}, 41.52, 88.5, 19.9912, 40.7339},      // Cygnus A
        {{2010, 6, 1, 22, 15, 0}, -33.87, -151.21, 13.4249, -43.0191},  // Centaurus A
        {{1999, 2, 14, 8, 0, 0}, 52.81, -6.4, 23.3891, 58.8117},        // Cassiopeia A
        {{2031, 9, 9, 17, 45, 30}, 18.34, 66.75, 12.5137, 12.3911},     // Virgo A
        // The offset applied as the Moon applies it, not the PC clock taken as UT.
        {{2026, 12, 22, 20, 0, 0}, 41.52, 88.5, 23.3891, 58.8117, 5},  // Cassiopeia A
        {{2026, 12, 22, 2, 0, 0}, 41.52, 88.5, 5.5755, 22.0145, -3},   // Taurus A
    };
    std::vector<std::string> rows;
    for (const Case& c : cases) {
        std::ostringstream row;
        row << c.moment[0] << '/' << c.moment[1] << '/' << c.moment[2] << ' ' << c.moment[3] << ':' << c.moment[4]
            << ':' << c.moment[5] << ' ' << c.lat << ' ' << -c.lon_west << ' ' << c.ra_hours << ' ' << c.dec_deg;
        rows.push_back(row.str());
    }
    const std::string oracle = astro_test::RunEphemeris(kOracle, rows, Dir());
    std::istringstream lines(oracle);
    for (const Case& c : cases) {
        double alt_deg = 0, az_deg = 0;
        ASSERT_TRUE(lines >> alt_deg >> az_deg) << oracle;
        astro_test::SetClock(c.moment[0], c.moment[1], c.moment[2], c.moment[3] - c.offset, c.moment[4], c.moment[5]);
        Varibl::timezone = static_cast<std::int16_t>(c.offset);
        Varibl::RAparams = Rtl::Str(c.ra_hours, 0, 4);
        Varibl::DECparams = Rtl::Str(c.dec_deg, 0, 4);
        Panel([&] { RA_DEC::RADECTimer(c.lon_west, c.lat); });
        // Whole degrees shown: half a degree of rounding, a tenth of theory.
        EXPECT_NEAR(RA_DEC::Position.SEl, alt_deg, 0.6) << c.ra_hours;
        EXPECT_NEAR(std::remainder(RA_DEC::Position.SAz - az_deg, 360.0) * std::cos(alt_deg * std::numbers::pi / 180),
                    0, 0.6)
            << c.ra_hours << " azimuth " << RA_DEC::Position.SAz << " oracle " << az_deg;
    }
}

}  // namespace
