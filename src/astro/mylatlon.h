// SPDX-License-Identifier: GPL-3.0-or-later
// mylatlon: the station's location as text (latitude, longitude, grid
// square) and as the signed degrees the astronomy uses, and the antenna
// controller's readout beside the Az/El panel.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Rtl.h"

namespace mylatlon {

// The module's shared state with its start values.
struct State {
    bool AGrdSqr_OK = false;  // a grid square was accepted and converted
    Rtl::PStr<8> lat;         // latitude text made from a grid square
    Rtl::PStr<8> long_;       // longitude text made from a grid square (`long` is a C++ keyword)
};
inline State state;

// Puts all the module's state back to its start values.
void ResetState();

inline auto& AGrdSqr_OK = state.AGrdSqr_OK;
inline auto& lat = state.lat;
inline auto& long_ = state.long_;

// "41.52 N": stores the text in p[1] (cut to 10 characters) and sets
// rawulatd from it, negative for "S". The number is the text before the
// first space, the letter the character right after it; no space, or any
// other letter, counts as north.
void RemoveNS(std::string_view line);
// "88.50 W": stores the text in p[2] and sets rawulond, WEST positive:
// negative for "E".
void RemoveEW(std::string_view line);

// Checks a locator: 4 or 5 characters stand for the square's centre
// (completed with "MM"); two field letters A..R, two digits, two subsquare
// letters A..X, upper case; characters after the sixth are ignored. A valid
// one replaces the latitude and longitude texts (Task6b) and redraws setup
// fields 1 to 3; an invalid one changes nothing and says nothing.
void IsItAGrdSqr(std::string_view grid);
// A valid 6-character locator to the texts lat and long_ ("42.50 N",
// "88.33 W"), copied to p[1] and p[2]; sets AGrdSqr_OK. rawulatd and
// rawulond follow only when the texts are read back.
void Task6b(std::string_view grid);
// Degrees of the locator's south-west corner: latitude north positive,
// longitude EAST positive.
double CalcLat(std::string_view gridinfo);
double CalcLong(std::string_view gridinfo);

// The controller readout from the Az/El panel's azimuth and elevation
// texts: azimuth turned by 180 (180 shows 360, 181 shows 1) and elevation
// scaled by 73/35 from 17, drawn in the box (535, 66)-(639, 79) with
// background bk, values in dk and labels in lk. Draws on the active page;
// the caller sets its viewport again afterwards.
void WriteMyLatLon(std::string_view az, std::string_view el, std::int16_t bk, std::int16_t dk, std::int16_t lk);

}  // namespace mylatlon
