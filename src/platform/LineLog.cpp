// SPDX-License-Identifier: GPL-3.0-or-later
// The program's lines reach the measurement log here, stamped with the
// machine's clock, the pass and the source.
#include "platform/LineLog.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/machine/Clock.h"
#include "platform/machine/Machine.h"
#include "platform/machine/MachineInternal.h"
#include "platform/machine/MeasureLog.h"

namespace LineLog {
namespace {

// The program's clock moved to UTC by its offset, ISO 8601 with milliseconds.
std::string UtcNow(std::int16_t utc_offset_h) {
    const Clock::LocalDateTime local = Clock::Local();
    std::tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    // timegm takes the fields as UTC, so the host's own time zone plays no part. The offset is
    // added: hours from the program's clock to UTC, -1 for a clock one hour ahead. It also carries
    // over midnight, so 23:30 with offset 1 becomes 00:30 the next day.
    const std::time_t utc = timegm(&fields) + static_cast<std::time_t>(utc_offset_h) * 3600;
    std::tm out{};
    gmtime_r(&utc, &out);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", out.tm_year + 1900, out.tm_mon + 1,
                  out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec, local.millisecond);
    return text;
}

std::string Degrees(const std::optional<double>& value) {
    // A missing angle becomes an empty field, so the fields after it keep their places; 12.34 is
    // written as 12.3.
    if (!value) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", *value);
    return text;
}

const char* GateText(Gate gate) {
    switch (gate) {
    case Gate::Open: return "open";
    case Gate::Closed: return "closed";
    case Gate::Off: break;
    }
    // Reached for Gate::Off and for a value outside the enumeration.
    return "off";
}

}  // namespace

void LineDrawn(const Line& line) {
    // Tested first, so a closed log costs no formatting.
    if (!MeasureLog::IsOpen()) return;
    // A line played back names its recording instead of the machine's current source.
    const std::string source =
        line.playback.empty() ? Machine::Current().source : "playback:" + std::string(line.playback);
    // Fields are told apart by position alone. The pass is the one under way, so with none done
    // yet the row says 1.
    MeasureLog::WriteRow({UtcNow(line.utc_offset_h), std::to_string(Machine::Internal::PassesDone() + 1),
                          std::string(line.peak_hz), std::string(line.sn_db), std::to_string(line.colour_level),
                          line.auto_colour ? "auto" : "manual", line.wide_band ? "wide" : "narrow",
                          std::to_string(line.integration), GateText(line.gate), Degrees(line.az_deg),
                          Degrees(line.el_deg), source});
}

}  // namespace LineLog
