// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's clock: real (host time) or sim (virtual time that moves only
// when the machine polls or waits), plus the program's own wall-clock offset.
#include <chrono>
#include <ctime>

#include "platform/machine/Clock.h"

namespace Clock {
namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::steady_clock;
using std::chrono::system_clock;

bool simulated = false;
std::int64_t sim_now_us = 0;
steady_clock::time_point real_boot{};
// Wall time at machine time 0, in microseconds since the epoch, as local
// time fields (the sim start is given as local time).
std::int64_t sim_start_epoch_us = 0;
std::int64_t offset_us = 0;
std::uint64_t host_reads = 0;

steady_clock::time_point HostSteady() {
    ++host_reads;
    return steady_clock::now();
}

std::int64_t HostEpoch_us() {
    ++host_reads;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

void Configure(bool sim, std::int64_t sim_start_epoch_us_local) {
    simulated = sim;
    sim_now_us = 0;
    if (!sim) real_boot = HostSteady();
    sim_start_epoch_us = sim_start_epoch_us_local;
    offset_us = 0;
}

std::int64_t Now_us() {
    if (simulated) return sim_now_us;
    return duration_cast<microseconds>(HostSteady() - real_boot).count();
}

void Advance_us(std::int64_t us) {
    if (simulated && us > 0) sim_now_us += us;
}

bool Simulated() { return simulated; }

std::uint64_t HostReads() { return host_reads; }

LocalDateTime Local() {
    std::int64_t epoch_us;
    std::tm fields{};
    if (simulated) {
        // The sim start already is local time: break it down as UTC so no
        // time zone of the host enters.
        epoch_us = sim_start_epoch_us + sim_now_us + offset_us;
        std::time_t seconds = static_cast<std::time_t>(epoch_us / 1000000);
        gmtime_r(&seconds, &fields);
    } else {
        epoch_us = HostEpoch_us() + offset_us;
        std::time_t seconds = static_cast<std::time_t>(epoch_us / 1000000);
        localtime_r(&seconds, &fields);
    }
    LocalDateTime t;
    t.year = fields.tm_year + 1900;
    t.month = fields.tm_mon + 1;
    t.day = fields.tm_mday;
    t.day_of_week = fields.tm_wday;
    t.hour = fields.tm_hour;
    t.minute = fields.tm_min;
    t.second = fields.tm_sec;
    t.sec100 = static_cast<int>((epoch_us % 1000000) / 10000);
    t.millisecond = static_cast<int>((epoch_us % 1000000) / 1000);
    return t;
}

void ShiftLocal_us(std::int64_t delta_us) { offset_us += delta_us; }

}  // namespace Clock
