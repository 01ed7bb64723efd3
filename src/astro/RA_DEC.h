// SPDX-License-Identifier: GPL-3.0-or-later
// RA_DEC: a fixed sky object, given by right ascension and declination,
// followed in the Az/El panel instead of the Moon. The PC clock is taken as
// UT here: the station's offset is not applied.
#pragma once

#include <string_view>

namespace RA_DEC {

// A position: SSPLat carries the object's declination (degrees) and SSPLon
// its right ascension (hours) in; GHA (degrees), SAz and SEl (whole degrees)
// come back.
struct SatPosRec {
    double SAz = 0, SEl = 0, SSPLat = 0, SSPLon = 0, GHA = 0;
};

// The module's state with its start values.
struct State {
    double GlobalJDTime = 0;  // Julian date of the last clock reading
    SatPosRec Position;       // the object's last position
};
inline State state;

// Puts all the module's state back to its start values.
void ResetState();

inline auto& GlobalJDTime = state.GlobalJDTime;
inline auto& Position = state.Position;

// Computes the object's azimuth and elevation from Varibl::RAparams and
// DECparams (text that is no number gives 0) for the station at lon
// (degrees WEST positive) and lat, and writes them into the Az/El panel
// (WriteRADECazel). The caller has the panel's viewport set.
void RADECTimer(double lon, double lat);
// Julian date of the PC clock (hundredths not used).
double JuleTime();
// T (Julian centuries from J2000.0) and GAST (apparent Greenwich sidereal
// time, hours) of a Julian date; LAST is left as it is.
void Time_Operations(double JDTime, double& T, double& LAST, double& GAST);
// Fills Sat's GHA, SAz and SEl from its SSPLat and SSPLon; LonD is
// degrees EAST positive. An object at the zenith or a celestial pole gets a
// number, not a NaN.
void ConvertRADectoAzEl(double JDTime, double GAST, SatPosRec& Sat, double LonD, double LatD);
// The object's azimuth and elevation texts in the Az/El panel (its
// viewport current), labelled "obj", "az" and "obj el", in the panel's
// letter and data colours.
void WriteRADECazel(std::string_view rastr, std::string_view decstr);

// Angle brought into [0, Value).
double Zero(double Value, double Angle);
// Arcsine; X is held to -1..1 against rounding.
double ArcSine(double X);
// Tangent as sine over cosine.
double Tangent(double X);

}  // namespace RA_DEC
