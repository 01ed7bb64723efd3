// SPDX-License-Identifier: GPL-3.0-or-later
// azel36: the Moon's azimuth and elevation for the station, from the PC
// clock, the station's UT offset and its latitude and longitude, by a
// compact lunar theory. The work is cut into five steps the run loop takes
// one a pass, each leaving its results here for the next:
//   1. timeofday, then isolate;
//   2. CalcLatLonOfMoon, then CalcRgtAscenAndDec;
//   3. CalcSiderealTime, then CalcElevation;
//   4. CalcAzimuth;
//   5. the Az/El panel, which takes its texts from getTLMazel.
// Angles are radians unless a name says otherwise. Every step completes:
// the zenith, a pole or a zero quotient gives numbers, never a NaN.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Rtl.h"

namespace azel36 {

// The module's working state with its start values.
struct State {
    std::int16_t PassedTime = 0;  // UT hour * 100 + minute
    std::int16_t PassedMonth = 0, PassedDay = 0;
    std::int16_t ay1 = 0, am1 = 0, ad1 = 0;  // the UT date of the day number
    std::int32_t beginjul = 0, datejul = 0;  // day numbers of the UT date
    double Range = 0;                        // Earth-Moon distance, km
    double t = 0;                            // fraction of the UT day, whole minutes only
    // Days from 1950-01-01 to the UT date. 32-bit, where the original's
    // 16 bits ran out on 2039-09-18: the day number holds to 2100-02-28.
    std::int32_t t3 = 0;
    double a = 0;                 // hours: 0.0657098232 * t3
    double ulatd = 0, ulond = 0;  // station, radians (longitude west positive)
    double ELlat = 0, ELlon = 0;
    double t5 = 0;                                  // days from 1899-12-31 12h UT
    double d1 = 0, d2 = 0, d3 = 0, d4 = 0, d5 = 0;  // L, M, Ms, D, F
    double dlon = 0, dlat = 0;                      // ecliptic longitude and latitude
    double decc = 0, ra = 0;                        // declination, right ascension
    double gmst = 0, gast = 0;                      // sidereal time, hours
    double gha = 0, uha = 0;                        // Greenwich and station hour angle
    double geoel = 0;                               // geocentric elevation, the azimuth's
    double fel = 0;                                 // elevation after parallax, before refraction
    double el = 0;                                  // elevation shown
    double az = 0;                                  // azimuth from north through east, 0 < az <= 2 pi
    Rtl::PStr<9> MyAzm, MyElv;                      // whole degrees as text
    Rtl::PStr<4> ctlNr;                             // the elevation controller's value
};
inline State state;

// Puts all the module's state back to its start values.
void ResetState();

inline auto& PassedTime = state.PassedTime;
inline auto& PassedMonth = state.PassedMonth;
inline auto& PassedDay = state.PassedDay;
inline auto& ay1 = state.ay1;
inline auto& am1 = state.am1;
inline auto& ad1 = state.ad1;
inline auto& beginjul = state.beginjul;
inline auto& datejul = state.datejul;
inline auto& Range = state.Range;
inline auto& t = state.t;
inline auto& t3 = state.t3;
inline auto& a = state.a;
inline auto& ulatd = state.ulatd;
inline auto& ulond = state.ulond;
inline auto& ELlat = state.ELlat;
inline auto& ELlon = state.ELlon;
inline auto& t5 = state.t5;
inline auto& d1 = state.d1;
inline auto& d2 = state.d2;
inline auto& d3 = state.d3;
inline auto& d4 = state.d4;
inline auto& d5 = state.d5;
inline auto& dlon = state.dlon;
inline auto& dlat = state.dlat;
inline auto& decc = state.decc;
inline auto& ra = state.ra;
inline auto& gmst = state.gmst;
inline auto& gast = state.gast;
inline auto& gha = state.gha;
inline auto& uha = state.uha;
inline auto& geoel = state.geoel;
inline auto& fel = state.fel;
inline auto& el = state.el;
inline auto& az = state.az;
inline auto& MyAzm = state.MyAzm;
inline auto& MyElv = state.MyElv;
inline auto& ctlNr = state.ctlNr;

// ---------------------------------------------------------------- the steps

// Reads the PC's local date and time, makes them UT with Varibl::timezone
// into Varibl::YearZ ... SecondZ, and sets PassedTime, PassedMonth and
// PassedDay.
void timeofday();
// The station in radians, the UT date's day number, the Moon's distance
// and the day fraction (seconds are not used).
void isolate();
// The Moon's ecliptic longitude and latitude.
void CalcLatLonOfMoon();
// Its declination and right ascension.
void CalcRgtAscenAndDec();
// Greenwich sidereal time; right ascension brought into 0..2 pi.
void CalcSiderealTime();
// Elevation with parallax, and the refraction term from 0 to 16 degrees.
void CalcElevation();
// Azimuth, from the geocentric elevation.
void CalcAzimuth();

// ---------------------------------------------------------------- texts

// "127:23:68": azimuth and elevation in whole degrees and the elevation
// controller's value, joined by colons (sets MyAzm, MyElv, ctlNr).
std::string getTLMazel();
// ctlNr from MyElv: Trunc(elevation / 67 * 140 + 20).
void ElevationControllervalue();

// ---------------------------------------------------------------- helpers

// Day number: 2000-01-01 gives 53997; right from 1900-03-01 to 2100-02-28.
std::int32_t FNJulian(std::int32_t yr, std::int32_t mo, std::int32_t da);
// Revolutions to radians, whole revolutions dropped (toward zero).
double FNC(double x);
// The sign of x: 1, -1 or 0.
double FNSgn(double x);
// The arctangent of s / c in the half-turn of c's sign. With c = 0 it is
// +-pi/2 by the sign of s, and 0 when s is 0 too.
double FNAtan2(double s, double c);
// Radians to whole degrees: rounds degrees + 0.05, halves to even.
std::int16_t FNA(double x);
// Range from the 29-term series, for 12h UT of the day before beginjul.
void MoonDisAtNoon();

}  // namespace azel36
