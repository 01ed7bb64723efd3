// SPDX-License-Identifier: GPL-3.0-or-later
// Clock: the machine's time, real or simulated. Internal to the platform.
#pragma once

#include <cstdint>

namespace Clock {

// Chooses the clock at boot. The sim clock starts at the given local wall
// time (seconds since the epoch, times 10^6, read as local time fields).
void Configure(bool sim, std::int64_t sim_start_epoch_us_local);

// Machine time in microseconds since boot: virtual on the sim clock,
// monotonic host time on the real clock.
std::int64_t Now_us();
// Sim clock only: moves virtual time forward (no effect on the real clock).
void Advance_us(std::int64_t us);
bool Simulated();
// How often the machine has read a host clock since the process started
// (the sim clock never does: a test checks it).
std::uint64_t HostReads();

struct LocalDateTime {
    int year = 0, month = 0, day = 0, day_of_week = 0;
    int hour = 0, minute = 0, second = 0, sec100 = 0;
    int millisecond = 0;  // the same moment's fraction, finer
};
// Local wall time: the host's local time (or the sim start plus elapsed
// virtual time) plus the program's own offset.
LocalDateTime Local();
// Moves the program's offset; the host clock is never touched.
void ShiftLocal_us(std::int64_t delta_us);

}  // namespace Clock
