// SPDX-License-Identifier: GPL-3.0-or-later
// RA_DEC: azimuth and elevation of a fixed sky object.
#include "astro/RA_DEC.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "astro/Timeadj.h"
#include "platform/Dos.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"

namespace RA_DEC {

namespace {

constexpr double DegToRad = 0.017453292519943295;
constexpr double RadToDeg = 57.29577951308232;

double Number(std::string_view text) {
    double value = 0;
    std::int16_t code = 0;
    Rtl::Val(text, value, code);  // text that is no number gives 0
    return value;
}

// Rtl::Str pads short numbers on the left up to the asked width. The panel centres its texts, so
// those spaces would shift a short number off its middle.
std::string WithoutSpaces(std::string_view text) {
    std::string s(text);
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

}  // namespace

void ResetState() { state = {}; }

// fmod keeps the sign of Angle, so a negative remainder is lifted by one Value: Zero(360, -30)
// takes -30 and gives 330. An infinite or NaN angle gives 0.
double Zero(double Value, double Angle) {
    // The exact remainder rather than repeated steps: a huge hand-edited
    // right ascension would otherwise never finish.
    if (!std::isfinite(Angle)) return 0;
    double reduced = std::fmod(Angle, Value);
    if (reduced < 0) reduced += Value;
    // A tiny negative remainder plus Value can round to Value itself, which lies outside the
    // half-open range, so it becomes 0.
    return reduced >= Value ? 0 : reduced;
}

// Both ends return early because 1 - X * X is 0 there and the quotient below would divide by zero.
double ArcSine(double X) {
    X = std::clamp(X, -1.0, 1.0);
    if (X == 1) return std::numbers::pi / 2;
    if (X == -1) return -std::numbers::pi / 2;
    return std::atan(X / std::sqrt(1 - X * X));
}

double Tangent(double X) { return std::sin(X) / std::cos(X); }

double JuleTime() {
    // UT as the Moon beside it takes it: the station's offset applied.
    const auto [year, month, day, hour, minute, second] = Timeadj::UTNow();
    const double hours = (second / 60.0 + minute) / 60.0 + hour;
    const double days = day + hours / 24;
    double Y = year, M = month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month <= 2) {
        Y -= 1;
        M += 12;
    }
    const std::int32_t A = Rtl::Trunc(Y / 100);
    // The Gregorian century correction. For 2000-01-01 12h, Y is 1999 and M is 13, so A = 19, B =
    // -13, C = 730134, Dd = 428 and days = 1.5; the sum is 2451545.0.
    const std::int32_t B = 2 - A + Rtl::Trunc(A / 4.0);
    const std::int32_t C = Rtl::Trunc(365.25 * Y);
    const std::int32_t Dd = Rtl::Trunc(30.6001 * (M + 1));
    return B + C + Dd + days + 1720994.5;
}

void Time_Operations(double JDTime, double& T, double& /*LAST*/, double& GAST) {
    // A Julian day starts at noon, so half a day is added before the fraction is taken as hours
    // since 0h UT. JDTime 2451545.0 gives 12.
    const double UTC = static_cast<double>(Rtl::Frac(JDTime + 0.5)) * 24;
    const double JD0 = JDTime - UTC * 0.041666666666666664;  // 0h UT
    const double T0 = (JD0 - 2451545.0) / 36525;
    const double GMSTFirst = 2400.051336 * T0 + 6.69737456 + 0.0000258622 * T0 * T0;
    // Sidereal time at 0h plus the UT hours run at the sidereal rate. For JDTime 2451545.0 that is
    // 6.6645 + 12.0329 = 18.6974 hours. The small term E is added after this fold, so GAST can
    // pass 0 or 24 by a hair; ConvertRADectoAzEl folds the angle again.
    const double GMST = Zero(24, 1.0027379093 * UTC + GMSTFirst);
    T = (JDTime - 2451545.0) / 36525;
    const double Omega = 125.04452 - 1934.13626 * T + 0.002071 * T * T;
    const double E = -0.00029 * std::sin(Omega * DegToRad);  // hours
    GAST = GMST + E;
}

void ConvertRADectoAzEl(double /*JDTime*/, double GAST, SatPosRec& Sat, double LonD, double LatD) {
    const double DecCon = Sat.SSPLat * DegToRad;
    // Hours become degrees at 15 to the hour: GAST 2 and right ascension 5 give -45, folded to
    // 315. Adding the east longitude then gives the station's hour angle, which grows westward.
    Sat.GHA = Zero(360, (GAST - Sat.SSPLon) * 15.0);
    const double LHA = Zero(360, Sat.GHA + LonD);
    const double LHAcon = LHA * DegToRad;
    const double phi = LatD / RadToDeg;
    const double elevation =
        ArcSine(std::sin(phi) * std::sin(DecCon) + std::cos(phi) * std::cos(DecCon) * std::cos(LHAcon));
    const double numerator = std::sin(LHAcon);
    const double denominator = std::cos(LHAcon) * std::sin(phi) - Tangent(DecCon) * std::cos(phi);
    // On the meridian at the zenith both are 0: x = 0 puts it south, 180.
    const double x = denominator != 0 ? numerator / denominator
                     : numerator > 0  ? HUGE_VAL
                     : numerator < 0  ? -HUGE_VAL
                                      : 0.0;
    const double a = std::atan(x) * RadToDeg;  // -90..90
    // The arctangent covers only half a turn, so the hour angle picks the side: 0..180 is the
    // western sky (azimuth 180..360), the rest the eastern (0..180). With LHA 30, latitude 45 and
    // declination 0, x is 0.816 and a is 39.2, giving 219.2.
    if (LHA >= 0 && LHA <= 180) Sat.SAz = x < 0 ? a + 360 : a + 180;
    else Sat.SAz = x < 0 ? Rtl::Round(a + 180) : Rtl::Round(a);
    Sat.SEl = Rtl::Round(elevation * RadToDeg);
}

// RADECTimer passes the azimuth as rastr and the elevation as decstr, in that order.
void WriteRADECazel(std::string_view rastr, std::string_view decstr) {
    Mouse::HideMouse();
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetColor(static_cast<std::uint16_t>(Varibl::ltrkulr));
    Graph::OutTextXY(10, 4, "obj");
    Graph::OutTextXY(29, 4, "az");
    Graph::OutTextXY(18, 28, "obj el");
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 6);
    Graph::SetColor(static_cast<std::uint16_t>(Varibl::datkulr));
    Graph::OutTextXY(18, 15, WithoutSpaces(rastr));
    Graph::OutTextXY(18, 39, WithoutSpaces(decstr));
    Mouse::ShowMouse();
}

void RADECTimer(double lon, double lat) {
    GlobalJDTime = JuleTime();
    double T = 0, LAST = 0, GAST = 0;
    Time_Operations(GlobalJDTime, T, LAST, GAST);
    // The texts are read again on each call, so an edited declination or right ascension counts
    // from the next one. Both must be in Position before the conversion, which reads them from
    // there.
    Position.SSPLat = Number(Varibl::DECparams.view());
    Position.SSPLon = Number(Varibl::RAparams.view());
    ConvertRADectoAzEl(GlobalJDTime, GAST, Position, -lon, lat);  // east positive
    const Rtl::PStr<5> aztext = Rtl::Str(Position.SAz, 3, 0);
    const Rtl::PStr<5> eltext = Rtl::Str(Position.SEl, 2, 0);
    WriteRADECazel(aztext.view(), eltext.view());
}

}  // namespace RA_DEC
