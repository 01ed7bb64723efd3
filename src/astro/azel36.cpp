// SPDX-License-Identifier: GPL-3.0-or-later
// azel36: the Moon's position for the station, in five steps.
#include "astro/azel36.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "astro/Timeadj.h"
#include "platform/Dos.h"
#include "state/Varibl.h"

namespace azel36 {

namespace {

// Int of the original: the whole part, cut toward zero.
double Int(double x) { return std::trunc(x); }

// The cosine belonging to a sine; rounding can push |s| a hair past 1.
double CosOf(double s) { return std::sqrt(std::max(0.0, 1 - s * s)); }

// At the zenith or a pole the azimuth has no value; a zero divisor gives
// 0 so the readout stays a number.
double Quotient(double n, double d) { return d == 0 ? 0 : n / d; }

// One distance term: coefficient (Earth radii) and the multiples of
// M, D, F and Ms in its argument.
struct DistanceTerm {
    double c;
    std::int8_t m, d, f, ms;
};
// Two rows share the argument M - 2D; both are kept as the series has them.
constexpr std::array<DistanceTerm, 29> DistanceTerms{{
    {-3.27746, 1, 0, 0, 0},  {-0.57994, 1, -2, 0, 0}, {-0.46357, 0, 2, 0, 0},  {-0.08904001, 2, 0, 0, 0},
    {0.03865, 2, -2, 0, 0},  {-0.03237, 0, 2, 0, -1}, {-0.02688, 1, -2, 0, 0}, {-0.02358, 1, -2, 0, 1},
    {-0.0203, 1, 0, 0, -1},  {0.01719, 0, 1, 0, 0},   {0.01671, 1, 0, 0, 1},   {0.01247, 1, 0, -2, 0},
    {0.00704, 0, 0, 0, 1},   {0.00529, 0, 2, 0, 1},   {-0.00524, 1, -4, 0, 0}, {0.00398, 1, -2, 0, -1},
    {-0.00366, 3, 0, 0, 0},  {-0.00295, 2, -4, 0, 0}, {-0.00263, 0, 1, 0, 1},  {0.00249, 3, -2, 0, 0},
    {-0.00221, 1, 2, 0, -1}, {0.00185, 0, -2, 2, 0},  {-0.00161, 0, 2, 0, -2}, {0.00147, 1, -2, 2, 0},
    {-0.00142, 0, 4, 0, 0},  {0.00139, 2, -2, 0, 1},  {-0.00118, 1, -4, 0, 1}, {-0.00116, 2, 2, 0, 0},
    {-0.0011, 2, 0, 0, -1},
}};

constexpr double TwoPi = 6.2831853;

}  // namespace

void ResetState() { state = {}; }

// ---------------------------------------------------------------- helpers

std::int32_t FNJulian(std::int32_t yr, std::int32_t mo, std::int32_t da) {
    // Integer division cuts toward zero, as T of the real quotient does.
    return 367 * yr - 7 * (yr + (mo + 9) / 12) / 4 + 275 * mo / 9 + da - 676534;
}

double FNC(double x) { return (x - Int(x)) * TwoPi; }

double FNSgn(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

double FNAtan2(double s, double c) {
    if (c == 0) return FNSgn(s) * 1.5707963267948966;  // the limit from either side
    return std::atan(s / c) - 3.141592656 * FNSgn(s) * Int(FNSgn(c) - 0.5);
}

std::int16_t FNA(double x) { return static_cast<std::int16_t>(Rtl::Round((x * 57.295779 * 10 + 0.5) / 10)); }

void MoonDisAtNoon() {
    const std::int32_t N = beginjul - 1;
    const double t8 = N - 53997;                          // days from 2000-01-01 12h UT
    const double M = FNC(0.03629164709 * t8 + 0.374897);  // Moon's mean anomaly
    const double F = FNC(0.0367481952 * t8 + 0.259091);   // argument of latitude
    const double D = FNC(0.03386319198 * t8 + 0.827362);  // mean elongation
    const double Ms = FNC(0.0027377785 * t8 + 0.993126);  // Sun's mean anomaly
    double R = 60.36298;
    for (const DistanceTerm& term : DistanceTerms)
        R += term.c * std::cos(term.m * M + term.d * D + term.f * F + term.ms * Ms);
    Range = R * 6378.16;
    datejul = beginjul;
}

// ---------------------------------------------------------------- the steps

void timeofday() {
    std::uint16_t year = 0, month = 0, day = 0, day_of_week = 0;
    std::uint16_t hour = 0, minute = 0, second = 0, sec100 = 0;
    Dos::GetDate(year, month, day, day_of_week);
    Dos::GetTime(hour, minute, second, sec100);
    Timeadj::AdjTime(Varibl::timezone, year, month, day, hour, minute, second, Varibl::YearZ, Varibl::MonthZ,
                     Varibl::DayZ, Varibl::HourZ, Varibl::MinuteZ, Varibl::SecondZ);
    PassedTime = static_cast<std::int16_t>(Varibl::HourZ * 100 + Varibl::MinuteZ);
    PassedMonth = static_cast<std::int16_t>(Varibl::MonthZ);
    PassedDay = static_cast<std::int16_t>(Varibl::DayZ);
}

namespace {

// The station and the UT date; the date changes at 0h UT, not at local
// midnight.
void EstablishMyLatLonParams() {
    ulatd = Varibl::rawulatd * 0.01745329;
    ulond = Varibl::rawulond * 0.01745329;
    ELlat = ulatd;
    ELlon = ulond;
    ay1 = static_cast<std::int16_t>(Varibl::YearZ);
    am1 = PassedMonth;
    ad1 = PassedDay;
    beginjul = FNJulian(ay1, am1, ad1);
}

}  // namespace

void isolate() {
    EstablishMyLatLonParams();
    MoonDisAtNoon();
    t3 = datejul - 35735;
    a = t3 * 0.0657098232;
    const double b = PassedTime;
    t = (b - Int(b / 100) * 100) / 1440 + Int(b / 100) / 24;
}

void CalcLatLonOfMoon() {
    t5 = datejul - 17472.5 + t;
    d1 = FNC(0.036601102 * t5 + 0.751213);    // mean longitude L
    d2 = FNC(0.0362916457 * t5 + 0.822513);   // Moon's mean anomaly M
    d3 = FNC(0.00273777852 * t5 + 0.995766);  // Sun's mean anomaly Ms
    d4 = FNC(0.0338631922 * t5 + 0.974271);   // mean elongation D
    d5 = FNC(0.0367481957 * t5 + 0.0312525);  // argument of latitude F
    const double L = d1, M = d2, Ms = d3, D = d4, F = d5;
    dlon = L + 0.01745329 * (6.289 * std::sin(M) - 1.274 * std::sin(M - 2 * D) + 0.658 * std::sin(2 * D) -
                             0.186 * std::sin(Ms) + 0.214 * std::sin(2 * M) - 0.114 * std::sin(2 * F) -
                             0.059 * std::sin(2 * M - 2 * D) - 0.057 * std::sin(M + Ms - 2 * D));
    const double s = F + 0.01745329 * (6.2303 * std::sin(M) - 1.272 * std::sin(M - 2 * D) + 0.6593 * std::sin(2 * D));
    dlat = 0.01745329 * (5.144 * std::sin(s) - 0.146 * std::sin(F - 2 * D));
}

void CalcRgtAscenAndDec() {
    // Obliquity fixed: sin 0.397821, cos 0.917463.
    const double dec1 = 0.397821 * std::cos(dlat) * std::sin(dlon) + 0.917463 * std::sin(dlat);
    decc = FNAtan2(dec1, CosOf(dec1));
    const double rac = std::cos(dlat) * std::cos(dlon) / std::cos(decc);
    const double ras = (0.917463 * std::cos(dlat) * std::sin(dlon) - 0.397821 * std::sin(dlat)) / std::cos(decc);
    ra = FNAtan2(ras, rac);
}

void CalcSiderealTime() {
    gmst = (a - Int(a / 24) * 24) + 6.67170278 + t * 1.0027379093 * 24;
    const double omega = (372.1133 - 0.0529539 * (t3 + t)) * 0.01745329;  // the Moon's node
    gast = gmst + 0.00029 * std::sin(omega);
    gast = gast - Int(gast / 24) * 24;
    if (ra < 0) ra = ra + TwoPi;
    if (ra > TwoPi) ra = ra - TwoPi;
}

void CalcElevation() {
    gha = gast * 0.2617994 - ra;
    if (gha < 0) gha = gha + TwoPi;
    if (gha > TwoPi) gha = gha - TwoPi;
    uha = ELlon - gha;
    const double elsin = std::cos(ELlat) * std::cos(uha) * std::cos(decc) + std::sin(decc) * std::sin(ELlat);
    el = FNAtan2(elsin, CosOf(elsin));  // geocentric
    geoel = el;
    // Parallax.
    const double elcors = std::cos(el) * 6378.16;
    const double elcorc = Range - std::sin(el) * 6378.16;
    el = el - FNAtan2(elcors, elcorc);
    fel = el;
    // Refraction, near the horizon only.
    if (el >= 0 && el <= 0.27925) {
        const double zd = 1.570796328 - el;
        double sinref = 0.9986047 * std::sin(0.9967614 * zd);
        sinref = FNAtan2(sinref, CosOf(sinref));
        const double elcora = ((zd - sinref) * 196.5411 - zd * 0.6393802) * 0.00104329;
        el = el - elcora;
    }
}

void CalcAzimuth() {
    // From the geocentric elevation: parallax lowers the Moon in its
    // vertical and leaves its azimuth, which the elevation after parallax
    // would turn by up to two degrees at high latitudes.
    const double azcos = Quotient(std::sin(decc), std::cos(ELlat) * std::cos(geoel)) -
                         Quotient(std::sin(ELlat), std::cos(ELlat)) * Quotient(std::sin(geoel), std::cos(geoel));
    const double h = std::sin(ELlat) * std::sin(decc) + std::cos(ELlat) * std::cos(decc) * std::cos(uha);
    const double azsin = Quotient(std::sin(uha) * std::cos(decc), CosOf(h));
    az = FNAtan2(azsin, azcos);
    if (az <= 0) az = az + TwoPi;
}

// ---------------------------------------------------------------- texts

void ElevationControllervalue() {
    std::int16_t elevation = 0, code = 0;
    Rtl::Val(MyElv.view(), elevation, code);
    const double u = elevation / 67.0 * 140 + 20;
    ctlNr = Rtl::Str(Rtl::Trunc(u));
}

std::string getTLMazel() {
    MyAzm = Rtl::Str(FNA(az));
    MyElv = Rtl::Str(FNA(el));
    ElevationControllervalue();
    return MyAzm + ":" + MyElv + ":" + ctlNr;
}

}  // namespace azel36
