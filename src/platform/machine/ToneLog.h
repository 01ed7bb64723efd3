// SPDX-License-Identifier: GPL-3.0-or-later
// ToneLog: every speaker change with its time on the machine clock, so that
// tests can hear the speaker without a sound device. Internal to the platform.
#pragma once

#include <cstdint>
#include <vector>

namespace ToneLog {

struct Entry {
    std::int64_t at_us = 0;  // machine clock
    std::uint16_t hz = 0;    // 0: the tone stopped
    friend bool operator==(const Entry&, const Entry&) = default;
};

// The speaker changed to hz (0: silent) now.
void Record(std::uint16_t hz);
// What the speaker plays: the last change, 0 before any.
std::uint16_t Sounding_hz();

const std::vector<Entry>& Entries();
void Clear();

}  // namespace ToneLog
