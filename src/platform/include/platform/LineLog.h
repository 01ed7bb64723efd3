// SPDX-License-Identifier: GPL-3.0-or-later
// LineLog: the measurement log (--log FILE.csv). The program hands over the
// readouts of each waterfall line as it draws it; the machine stamps the
// time, the pass and the source and writes the row. Without --log nothing
// is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace LineLog {

enum class Gate { Off, Open, Closed };

struct Line {
    std::string_view peak_hz;  // the "Max Freq" text
    std::string_view sn_db;    // the S/N number, whatever the readout shows
    std::int16_t colour_level = 0;
    bool auto_colour = false;
    bool wide_band = false;
    std::int16_t integration = 0;
    Gate gate = Gate::Off;
    std::optional<double> az_deg, el_deg;  // with a station set and tracking on
    std::int16_t utc_offset_h = 0;         // the program's clock plus this is UTC
    // A recording played through the waterfall from the browser (its file
    // name), empty for the live waterfall.
    std::string_view playback;
};

void LineDrawn(const Line& line);

}  // namespace LineLog
