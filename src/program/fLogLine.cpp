// SPDX-License-Identifier: GPL-3.0-or-later
// f: the readouts of a waterfall line handed to the measurement log as the
// line is drawn, live or in playback.
#include <numbers>
#include <string>

#include "astro/RA_DEC.h"
#include "astro/azel36.h"
#include "platform/LineLog.h"
#include "platform/Rtl.h"
#include "program/f.h"
#include "state/Varibl.h"

namespace f {

using namespace Varibl;

void LogLine(std::string_view playback) {
    LineLog::Line line;
    line.peak_hz = StringZ.view();
    // The whole number: the readout cuts it to "??" past four characters.
    const std::string sn = Rtl::Str(SN, 0, 0);
    line.sn_db = sn;
    line.colour_level = ColorLevel;
    line.auto_colour = Auto;
    line.wide_band = WideBnd;
    line.integration = IntegLimit;
    if (openval > 0 && closeval > 0) line.gate = DelayGateOpen ? LineLog::Gate::Open : LineLog::Gate::Closed;
    // Once the Az/El panel has shown a position.
    if (TrackONOff && azel36::MyAzm.Length() > 0) {
        constexpr double degrees = 180 / std::numbers::pi;
        line.az_deg = MoonOrObject ? azel36::az * degrees : RA_DEC::Position.SAz;
        line.el_deg = MoonOrObject ? azel36::el * degrees : RA_DEC::Position.SEl;
    }
    line.utc_offset_h = Varibl::timezone;
    line.playback = playback;
    LineLog::LineDrawn(line);
}

}  // namespace f
