// SPDX-License-Identifier: GPL-3.0-or-later
// LogCsv: a measurement log (korvel --log) read back: the rows' times, peak
// frequencies, S/N and sources. A row cut short or damaged is skipped and
// noted; a file that is no log, or has no row, is refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace LogCsv {

struct Row {
    std::int64_t utc_ms = 0;  // milliseconds since the epoch
    int peak_hz = 0;
    int sn_db = 0;
    bool playback = false;  // a recording played from the browser
};

struct Log {
    std::vector<Row> rows;
    // Lines skipped, with their numbers and why.
    std::vector<std::string> skipped;
};

// Reads the text of a log; false, with what is wrong in `error`, when it is
// empty, no log, or holds no row that can be read.
bool Parse(std::string_view text, Log& log, std::string& error);

// The fields of one CSV line (quotes as RFC 4180 has them); false when a
// quote is not closed.
bool SplitFields(std::string_view line, std::vector<std::string>& fields);

// "YYYY-MM-DDTHH:MM:SS.mmmZ" as milliseconds since the epoch; false when malformed.
bool ParseUtc(std::string_view text, std::int64_t& utc_ms);

}  // namespace LogCsv
