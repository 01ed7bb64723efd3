// SPDX-License-Identifier: GPL-3.0-or-later
// The tone log: what the speaker played and when.
#include "platform/machine/ToneLog.h"

#include "platform/machine/Clock.h"

namespace ToneLog {
namespace {

std::vector<Entry> entries;

}  // namespace

void Record(std::uint16_t hz) { entries.push_back({Clock::Now_us(), hz}); }

std::uint16_t Sounding_hz() { return entries.empty() ? 0 : entries.back().hz; }

const std::vector<Entry>& Entries() { return entries; }

void Clear() { entries.clear(); }

}  // namespace ToneLog
