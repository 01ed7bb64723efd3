// SPDX-License-Identifier: GPL-3.0-or-later
#include "logplot/LogCsv.h"

#include <charconv>
#include <ctime>

#include "platform/machine/MeasureLog.h"

namespace LogCsv {
namespace {

using MeasureLog::kHeader;

// ReadRow checks the field count against this before it indexes by Column, so each enumerator must
// stay below it; kSource, at 11, is the last column.
constexpr std::size_t kColumns = 12;
enum Column { kUtc = 0, kPass = 1, kPeak = 2, kSn = 3, kSource = 11 };

// The whole text must be one decimal number: "-12" passes, while "+12", " 12" and "12x" fail, as
// does a number too large for long long. After a failure value may already have changed ("12x"
// leaves 12), so the result has to be tested first.
bool Integer(std::string_view text, long long& value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Reads n digits from position at without a bounds check: the caller must have made sure that at +
// n lies within text, as ParseUtc does by comparing lengths. "503" builds up as 5, 50, 503.
bool Digits(std::string_view text, std::size_t at, std::size_t n, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Why a row cannot be read, empty when it can.
std::string ReadRow(std::string_view line, Row& row) {
    std::vector<std::string> fields;
    if (!SplitFields(line, fields)) return "a quote is not closed";
    if (fields.size() != kColumns) return std::to_string(fields.size()) + " fields, not " + std::to_string(kColumns);
    if (!ParseUtc(fields[kUtc], row.utc_ms)) return "the time is not YYYY-MM-DDTHH:MM:SS.mmmZ";
    long long pass = 0, peak = 0, sn = 0;
    // The pass is checked but not kept in the row.
    if (!Integer(fields[kPass], pass) || pass < 1) return "the pass is not a number from 1";
    if (!Integer(fields[kPeak], peak) || peak < 0 || peak > 99999) return "the peak is not a frequency in Hz";
    if (!Integer(fields[kSn], sn) || sn < -9999 || sn > 9999) return "the S/N is not a number of dB";
    // The range checks above make these conversions to int lossless. A row rejected earlier may
    // already hold its time, so the caller must drop it.
    row.peak_hz = static_cast<int>(peak);
    row.sn_db = static_cast<int>(sn);
    row.playback = fields[kSource].starts_with("playback:");
    return {};
}

}  // namespace

bool SplitFields(std::string_view line, std::vector<std::string>& fields) {
    // There is always a last field to append to, so an empty line gives one empty field and "a,,b"
    // gives three.
    fields.assign(1, std::string());
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a comma is plain text and a doubled quote stands for one: "a,""b""" is
            // read as the single field a,"b".
            if (c != '"') fields.back() += c;
            else if (i + 1 < line.size() && line[i + 1] == '"') fields.back() += line[++i];
            else quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    // Parse cuts the text at line breaks before it splits fields, so a quoted field that spans two
    // lines ends up here as unclosed.
    return !quoted;
}

bool ParseUtc(std::string_view text, std::int64_t& utc_ms) {
    // 2026-12-22T12:00:00.503Z
    static constexpr std::string_view pattern = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != pattern.size()) return false;
    // This checks just the separators; the positions marked d accept any character here and are
    // tested by Digits below.
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != 'd' && text[i] != pattern[i]) return false;
    int year, month, day, hour, minute, second, ms;
    if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
        !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second) ||
        !Digits(text, 20, 3, ms))
        return false;
    std::tm fields{};
    // tm counts years from 1900 and months from 0, so 2026-12 is stored as 126 and 11.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // timegm rewrites its argument, so the requested fields are kept for the comparison. February
    // 30 comes back as March 2 (or 1 in a leap year) and is refused, and so is second 60, which
    // comes back as 0.
    const std::tm asked = fields;
    const std::time_t seconds = timegm(&fields);
    // timegm normalises a field out of range: a changed field was invalid.
    if (fields.tm_mon != asked.tm_mon || fields.tm_mday != asked.tm_mday || fields.tm_hour != asked.tm_hour ||
        fields.tm_min != asked.tm_min || fields.tm_sec != asked.tm_sec)
        return false;
    // Widened before the multiplication so that the product is 64-bit; the milliseconds, 0 to 999,
    // never went through timegm.
    utc_ms = static_cast<std::int64_t>(seconds) * 1000 + ms;
    return true;
}

bool Parse(std::string_view text, Log& log, std::string& error) {
    log = {};
    if (text.empty()) {
        error = "the log is empty";
        return false;
    }
    std::size_t line_number = 0;
    bool header = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line break is still read, and a final line break does not produce
        // an extra empty line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++line_number;
        // Must come before the header comparison, or a log with CRLF line ends would be refused as
        // having no header.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (header) {
            if (line != kHeader) {
                error = "not a KORVEL log: the first line is not its header (" + std::string(kHeader) + ")";
                return false;
            }
            header = false;
            continue;
        }
        if (line.empty()) continue;
        Row row;
        // One unreadable row does not end the reading: its reason is noted and the next line
        // follows.
        if (const std::string why = ReadRow(line, row); !why.empty()) {
            log.skipped.push_back("line " + std::to_string(line_number) + ": " + why);
            continue;
        }
        log.rows.push_back(row);
    }
    // A single readable row is enough for success, so a caller has to look at log.skipped to learn
    // that others were left out.
    if (log.rows.empty()) {
        error = log.skipped.empty() ? "the log has its header and no rows"
                                    : "no row of the log can be read (" + log.skipped.front() + ")";
        return false;
    }
    return true;
}

}  // namespace LogCsv
