// SPDX-License-Identifier: GPL-3.0-or-later
// Script: input scripts, one event a line, timed in program-clock seconds
// after the previous event. Internal to the platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Script {

struct Event {
    enum class Kind { Key, Move, Press, Release, Snapshot, Quit };
    Kind kind = Kind::Key;
    std::int64_t at_us = 0;    // machine clock
    char ch = 0;               // Key
    std::uint8_t scan = 0;     // Key
    int x = 0, y = 0;          // Move, Press
    std::uint16_t button = 0;  // Press, Release
    std::string path;          // Snapshot
    friend bool operator==(const Event&, const Event&) = default;
};

// Reads a script whose first event is due at start_us. On a bad line,
// returns false with the error naming its line number.
bool Parse(std::string_view text, std::int64_t start_us, std::vector<Event>& events, std::string& error);

// The events being played.
void Play(std::vector<Event> events);
// Fires every event due at now_us (in order); the rest wait.
void Fire(std::int64_t now_us);
// When the next event is due (machine clock); none when all have fired.
std::optional<std::int64_t> NextAt_us();
bool Finished();
// True when a snapshot event played since Play could not be written.
bool SnapshotFailed();
void Stop();

}  // namespace Script
