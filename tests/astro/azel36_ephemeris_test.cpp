// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon against an independent ephemeris (PyEphem, Debian's
// python3-ephem): elevation and azimuth for a table of dates, stations and
// clock offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "AstroTestUtil.h"
#include "astro/azel36.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

// Reads "YYYY/MM/DD HH:MM lat lon_east" rows from the arguments and prints
// the Moon's airless topocentric altitude and azimuth in degrees, a row each.
constexpr const char* kOracle = R"(
import math, sys, ephem
for row in sys.argv[1:]:
    date, time, lat, lon = row.split()
    o = ephem.Observer()
    o.lat, o.lon, o.elevation, o.pressure = lat, lon, 0, 0
    o.date = date + ' ' + time
    m = ephem.Moon(o)
    print(math.degrees(m.alt), math.degrees(m.az))
)";

struct MoonCase {
    int year, month, day, hour, minute;  // the PC's local clock
    std::int16_t timezone;               // hours added to get UT
    double lat, lon_west;                // station, degrees
    const char* ut;                      // the same moment in UT, for the oracle
};

const std::vector<MoonCase> kCases = {
    {2026, 12, 22, 12, 0, 0, 41.52, 88.50, "2026/12/22 12:00"},
    {2026, 12, 22, 6, 37, 6, 41.52, 88.50, "2026/12/22 12:37"},
    {2026, 12, 31, 20, 5, 6, 52.81, -6.40, "2027/01/01 02:05"},   // into the next year
    {2027, 1, 1, 1, 10, -3, -33.87, -151.21, "2026/12/31 22:10"}, // back into the last
    {2000, 1, 1, 0, 0, 0, -33.87, -151.21, "2000/01/01 00:00"},
    {2000, 2, 29, 23, 59, 0, 18.34, 66.75, "2000/02/29 23:59"},
    {1985, 7, 15, 6, 30, 0, 70.0, -20.0, "1985/07/15 06:30"},
    {1910, 10, 10, 10, 10, 0, 0.0, 0.0, "1910/10/10 10:10"},
    {2038, 3, 3, 21, 17, 0, -77.85, -166.67, "2038/03/03 21:17"},
    {2045, 6, 1, 3, 0, 0, 35.0, 106.6, "2045/06/01 03:00"},       // past the 16-bit day count
    {2013, 8, 20, 17, 45, 0, 64.0, 150.0, "2013/08/20 17:45"},
    {1900, 3, 1, 0, 0, 0, 45.0, 0.0, "1900/03/01 00:00"},         // the ends of the day count
    {2100, 2, 28, 22, 30, 0, -45.0, 90.0, "2100/02/28 22:30"},
};

class MoonEphemeris : public ProgramTest {};

TEST_F(MoonEphemeris, ElevationAndAzimuthMatchWithinTwoTenthsOfADegree) {
    std::vector<std::string> rows;
    for (const MoonCase& c : kCases) {
        std::ostringstream row;
        row << c.ut << ' ' << c.lat << ' ' << -c.lon_west;
        rows.push_back(row.str());
    }
    const std::string oracle = astro_test::RunEphemeris(kOracle, rows, Dir());
    std::istringstream lines(oracle);

    for (const MoonCase& c : kCases) {
        double alt_deg = 0, az_deg = 0;
        ASSERT_TRUE(lines >> alt_deg >> az_deg) << "no oracle row for " << c.ut << ":\n" << oracle;
        astro_test::SetClock(c.year, c.month, c.day, c.hour, c.minute, 30);  // seconds are not used
        Varibl::timezone = c.timezone;
        Varibl::rawulatd = c.lat;
        Varibl::rawulond = c.lon_west;
        astro_test::MoonSteps();

        const double elevation_deg = azel36::fel * 57.29577951308232;
        const double azimuth_deg = azel36::az * 57.29577951308232;
        double azimuth_error = std::remainder(azimuth_deg - az_deg, 360.0);
        // Near the zenith the azimuth turns fast; weigh it by the cosine of the elevation.
        azimuth_error *= std::cos(alt_deg / 57.29577951308232);
        SCOPED_TRACE(std::string("UT ") + c.ut + ", station " + std::to_string(c.lat) + " " +
                     std::to_string(c.lon_west) + ", elevation " + std::to_string(alt_deg) + ", azimuth " +
                     std::to_string(az_deg));
        EXPECT_NEAR(elevation_deg, alt_deg, 0.2);
        EXPECT_NEAR(azimuth_error, 0.0, 0.2);
    }
}

}  // namespace
