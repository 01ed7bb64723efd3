// SPDX-License-Identifier: GPL-3.0-or-later
// MeasureLog: the file behind --log: a CSV row per waterfall line, each
// written whole and flushed as it comes. Internal to the platform.
#pragma once

#include <string>
#include <vector>

namespace MeasureLog {

// The header row; its column names are a contract, listed in README.
extern const char* const kHeader;

// Opens (creates, or appends to) the log for this run; empty path: none.
// Throws Machine::BootError when it cannot be opened or is not a log.
void Open(const std::string& path);
void Close();
bool IsOpen();

// Writes one row of fields, quoted where CSV needs it. A failed write is
// said once on standard error; the run goes on.
void WriteRow(const std::vector<std::string>& fields);

}  // namespace MeasureLog
