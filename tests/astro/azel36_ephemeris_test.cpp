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

// One moment written twice: the local clock with its offset, and the same moment in UT. The two
// must agree by hand, as nothing in the test works one out from the other: 6:37 with an offset of
// 6 is the 12:37 of ut.
struct MoonCase {
    int year, month, day, hour, minute;  // the PC's local clock
    // Negative for a clock ahead of UT: 1:10 on 1 January with -3 is 22:10 on 31 December, so the
    // sum can cross a day, month or year end.
    std::int16_t timezone;               // hours added to get UT
    // West is positive, so a station at 151.21 E is held as -151.21.
    double lat, lon_west;                // station, degrees
    // Exactly a date and a time with one space between them: the script splits its row into four
    // fields, and the latitude and longitude are the other two.
    const char* ut;                      // the same moment in UT, for the oracle
};

// The order is free, but each entry meets its oracle line by position alone. An entry whose local
// time or offset is changed needs its ut changed too.
const std::vector<MoonCase> kCases = {
    {2026, 12, 22, 12, 0, 0, 41.52, 88.50, "2026/12/22 12:00"},
    {2026, 12, 22, 6, 37, 6, 41.52, 88.50, "2026/12/22 12:37"},
    {2026, 12, 31, 20, 5, 6, 52.81, -6.40, "2027/01/01 02:05"},    // into the next year
    {2027, 1, 1, 1, 10, -3, -33.87, -151.21, "2026/12/31 22:10"},  // back into the last
    {2000, 1, 1, 0, 0, 0, -33.87, -151.21, "2000/01/01 00:00"},
    {2000, 2, 29, 23, 59, 0, 18.34, 66.75, "2000/02/29 23:59"},
    {1985, 7, 15, 6, 30, 0, 70.0, -20.0, "1985/07/15 06:30"},
    {1910, 10, 10, 10, 10, 0, 0.0, 0.0, "1910/10/10 10:10"},
    {2038, 3, 3, 21, 17, 0, -77.85, -166.67, "2038/03/03 21:17"},
    {2045, 6, 1, 3, 0, 0, 35.0, 106.6, "2045/06/01 03:00"},  // past the 16-bit day count
    {2013, 8, 20, 17, 45, 0, 64.0, 150.0, "2013/08/20 17:45"},
    {1900, 3, 1, 0, 0, 0, 45.0, 0.0, "1900/03/01 00:00"},  // the ends of the day count
    {2100, 2, 28, 22, 30, 0, -45.0, 90.0, "2100/02/28 22:30"},
};

// Both tests set the clock, the offset and the station afresh for each case before the Moon steps
// run, so no case leans on values left by an earlier one.
class MoonEphemeris : public ProgramTest {};

// The whole table goes to the script in one run, then a second pass over the same table reads one
// answer line for each case and computes the program's own figures beside it.
TEST_F(MoonEphemeris, ElevationAndAzimuthMatchWithinTwoTenthsOfADegree) {
    std::vector<std::string> rows;
    for (const MoonCase& c : kCases) {
        std::ostringstream row;
        // The oracle counts longitude east, so the sign turns here: 88.5 west goes out as -88.5.
        row << c.ut << ' ' << c.lat << ' ' << -c.lon_west;
        rows.push_back(row.str());
    }
    // A failed run is only recorded as a failure and the test goes on; the missing output then
    // stops it at the first read below.
    const std::string oracle = astro_test::RunEphemeris(kOracle, rows, Dir());
    std::istringstream lines(oracle);

    for (const MoonCase& c : kCases) {
        double alt_deg = 0, az_deg = 0;
        // Ends the test instead of skipping the case, because after one unread row the later cases
        // would have nothing of their own to be compared with.
        ASSERT_TRUE(lines >> alt_deg >> az_deg) << "no oracle row for " << c.ut << ":\n" << oracle;
        astro_test::SetClock(c.year, c.month, c.day, c.hour, c.minute, 30);  // seconds are not used
        // The Moon steps take no arguments, so offset and station have to be in these globals
        // before they run.
        Varibl::timezone = c.timezone;
        Varibl::rawulatd = c.lat;
        Varibl::rawulond = c.lon_west;
        astro_test::MoonSteps();

        // The program's angles are in radians; the factor is 180 / pi.
        const double elevation_deg = azel36::fel * 57.29577951308232;
        const double azimuth_deg = azel36::az * 57.29577951308232;
        // Takes the difference the short way round the circle, within -180 to 180: 359.9 against
        // 0.1 gives -0.2, where plain subtraction would give 359.8.
        double azimuth_error = std::remainder(azimuth_deg - az_deg, 360.0);
        // Near the zenith the azimuth turns fast; weigh it by the cosine of the elevation.
        azimuth_error *= std::cos(alt_deg / 57.29577951308232);
        SCOPED_TRACE(std::string("UT ") + c.ut + ", station " + std::to_string(c.lat) + " " +
                     std::to_string(c.lon_west) + ", elevation " + std::to_string(alt_deg) + ", azimuth " +
                     std::to_string(az_deg));
        EXPECT_NEAR(elevation_deg, alt_deg, 0.2);
        // The limit applies to the weighed error: at 60 degrees elevation the cosine is 0.5, so
        // the raw azimuths may differ by 0.4.
        EXPECT_NEAR(azimuth_error, 0.0, 0.2);
    }
}

// The lunar theory as written out, step by step, in another language: the
// whole degrees shown must be the same at every date, so no coefficient of
// the series can change unseen (the ephemeris above allows 0.2 degrees).
// Rows "YYYY MM DD HH MM lat lon_west" (UT); prints "az:el" a row.
constexpr const char* kTheory = R"(
import math, sys
P = 6.2831853
T = math.trunc
def FNC(x): return (x - T(x)) * 6.2831853
def sgn(x): return (x > 0) - (x < 0)
def FNAtan2(s, c): return math.atan(s / c) - 3.141592656 * sgn(s) * T(sgn(c) - 0.5)
def FNA(x): return round((x * 57.295779 * 10 + 0.5) / 10)
def FNJulian(y, m, d): return 367 * y - T(7 * (y + T((m + 9) / 12)) / 4) + T(275 * m / 9) + d - 676534
RANGE = [(-3.27746, 1, 0, 0, 0), (-0.57994, 1, 0, -2, 0), (-0.46357, 0, 0, 2, 0), (-0.08904001, 2, 0, 0, 0),
         (0.03865, 2, 0, -2, 0), (-0.03237, 0, 0, 2, -1), (-0.02688, 1, 0, -2, 0), (-0.02358, 1, 0, -2, 1),
         (-0.0203, 1, 0, 0, -1), (0.01719, 0, 0, 1, 0), (0.01671, 1, 0, 0, 1), (0.01247, 1, -2, 0, 0),
         (0.00704, 0, 0, 0, 1), (0.00529, 0, 0, 2, 1), (-0.00524, 1, 0, -4, 0), (0.00398, 1, 0, -2, -1),
         (-0.00366, 3, 0, 0, 0), (-0.00295, 2, 0, -4, 0), (-0.00263, 0, 0, 1, 1), (0.00249, 3, 0, -2, 0),
         (-0.00221, 1, 0, 2, -1), (0.00185, 0, 2, -2, 0), (-0.00161, 0, 0, 2, -2), (0.00147, 1, 2, -2, 0),
         (-0.00142, 0, 0, 4, 0), (0.00139, 2, 0, -2, 1), (-0.00118, 1, 0, -4, 1), (-0.00116, 2, 0, 2, 0),
         (-0.0011, 2, 0, 0, -1)]
for row in sys.argv[1:]:
    y, mo, d, hh, mm, lat, lonw = row.split()
    y, mo, d, hh, mm, lat, lonw = int(y), int(mo), int(d), int(hh), int(mm), float(lat), float(lonw)
    ELlat, ELlon = lat * 0.01745329, lonw * 0.01745329
    jul = FNJulian(y, mo, d)
    t8 = jul - 1 - 53997
    M, F = FNC(0.03629164709 * t8 + 0.374897), FNC(0.0367481952 * t8 + 0.259091)
    D, Ms = FNC(0.03386319198 * t8 + 0.827362), FNC(0.0027377785 * t8 + 0.993126)
    Range = (60.36298 + sum(c * math.cos(m * M + f * F + e * D + s * Ms) for c, m, f, e, s in RANGE)) * 6378.16
    t3 = jul - 35735
    a = t3 * 0.0657098232
    b = hh * 100 + mm
    t = (b - T(b / 100) * 100) / 1440 + T(b / 100) / 24
    t5 = jul - 17472.5 + t
    L, M = FNC(0.036601102 * t5 + 0.751213), FNC(0.0362916457 * t5 + 0.822513)
    Ms, D = FNC(0.00273777852 * t5 + 0.995766), FNC(0.0338631922 * t5 + 0.974271)
    F = FNC(0.0367481957 * t5 + 0.0312525)
    sin = math.sin
    dlon = L + 0.01745329 * (6.289 * sin(M) - 1.274 * sin(M - 2 * D) + 0.658 * sin(2 * D) - 0.186 * sin(Ms)
                             + 0.214 * sin(2 * M) - 0.114 * sin(2 * F) - 0.059 * sin(2 * M - 2 * D)
                             - 0.057 * sin(M + Ms - 2 * D))
    s = F + 0.01745329 * (6.2303 * sin(M) - 1.272 * sin(M - 2 * D) + 0.6593 * sin(2 * D))
    dlat = 0.01745329 * (5.144 * sin(s) - 0.146 * sin(F - 2 * D))
    cos = math.cos
    dec1 = 0.397821 * cos(dlat) * sin(dlon) + 0.917463 * sin(dlat)
    decc = FNAtan2(dec1, math.sqrt(1 - dec1 * dec1))
    rac = cos(dlat) * cos(dlon) / cos(decc)
    ras = (0.917463 * cos(dlat) * sin(dlon) - 0.397821 * sin(dlat)) / cos(decc)
    ra = FNAtan2(ras, rac)
    if ra < 0: ra += P
    if ra > P: ra -= P
    gmst = (a - T(a / 24) * 24) + 6.67170278 + t * 1.0027379093 * 24
    omega = (372.1133 - 0.0529539 * (t3 + t)) * 0.01745329
    gast = gmst + 0.00029 * sin(omega)
    gast = gast - T(gast / 24) * 24
    gha = gast * 0.2617994 - ra
    if gha < 0: gha += P
    if gha > P: gha -= P
    uha = ELlon - gha
    elsin = cos(ELlat) * cos(uha) * cos(decc) + sin(decc) * sin(ELlat)
    geo = FNAtan2(elsin, math.sqrt(1 - elsin * elsin))
    el = geo - FNAtan2(cos(geo) * 6378.16, Range - sin(geo) * 6378.16)
    if 0 <= el <= 0.27925:
        zd = 1.570796328 - el
        sinref = 0.9986047 * sin(0.9967614 * zd)
        sinref = FNAtan2(sinref, math.sqrt(1 - sinref * sinref))
        el -= ((zd - sinref) * 196.5411 - zd * 0.6393802) * 0.00104329
    # The azimuth from the geocentric elevation: parallax moves the Moon in elevation only.
    azcos = sin(decc) / (cos(ELlat) * cos(geo)) - (sin(ELlat) / cos(ELlat)) * (sin(geo) / cos(geo))
    h = sin(ELlat) * sin(decc) + cos(ELlat) * cos(decc) * cos(uha)
    azsin = sin(uha) * cos(decc) / math.sqrt(1 - h * h)
    az = FNAtan2(azsin, azcos)
    if az <= 0: az += P
    print(f"{FNA(az)}:{FNA(el)}")
)";

// Compares text for equality, with no tolerance, so a value close to a rounding step can fail on a
// very small change in the computation.
TEST_F(MoonEphemeris, ShownDegreesFollowTheTheoryExactly) {
    struct Row {
        int year, month, day, hour, minute;
        double lat, lon_west;
    };
    std::vector<Row> cases;
    // Dates spread over the day count's range, stations over both hemispheres.
    std::uint32_t seed = 20261222;
    // A linear congruential step giving 0 to n - 1, for n above zero. The arithmetic is unsigned,
    // so overflow wraps by definition. The shift drops the lowest bits, which repeat after short
    // periods in such a generator. With a fixed seed each run tests the same cases.
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    // Draws run left to right within the braces, seven to a case, so adding or moving one changes
    // every case after it. Years run from 1951 to 2038; days stop at 28 so that each date exists
    // in any month. Latitudes stay within 80 degrees of the equator, clear of the poles, where the
    // theory would divide by a vanishing cosine.
    for (int i = 0; i < 24; ++i)
        cases.push_back({1951 + next(88), 1 + next(12), 1 + next(28), next(24), next(60), next(1600) / 10.0 - 80,
                         next(3600) / 10.0 - 180});
    std::vector<std::string> rows;
    for (const Row& c : cases) {
        // Longitude keeps its sign here, as this script counts west positive like the program. One
        // decimal place fits the stream's default six digits, so nothing is cut from the station.
        std::ostringstream row;
        row << c.year << ' ' << c.month << ' ' << c.day << ' ' << c.hour << ' ' << c.minute << ' ' << c.lat << ' '
            << c.lon_west;
        rows.push_back(row.str());
    }
    std::istringstream lines(astro_test::RunEphemeris(kTheory, rows, Dir()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Row& c = cases[i];
        std::string expected;
        ASSERT_TRUE(lines >> expected) << rows[i];
        astro_test::SetClock(c.year, c.month, c.day, c.hour, c.minute, 0);
        // The rows are in UT, so with no offset the clock can be set to the very same figures.
        Varibl::timezone = 0;
        Varibl::rawulatd = c.lat;
        Varibl::rawulond = c.lon_west;
        astro_test::MoonSteps();
        const std::string shown = azel36::getTLMazel();
        // Drops the last colon and what follows it, leaving azimuth and elevation to compare. The
        // script adds 0.05 degrees before rounding, so 44.46 is expected as 45, not 44.
        EXPECT_EQ(shown.substr(0, shown.rfind(':')), expected) << rows[i];
    }
}

}  // namespace
