// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated receiver: samples made a second, read as the card reads them
// on the sim clock (8 a poll, one poll a millisecond) and a whole ring half at
// a time, and that speed as a multiple of real time at the card's 8197 Hz.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/sound/SimSource.h"

namespace {

constexpr std::uint32_t kPeriod_us = 122;

void BM_SimSource_Read(benchmark::State& state) {
    SoundCard::SimSource source(1);
    source.SetPeriod(kPeriod_us, 0);
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        source.Read(samples);
        benchmark::DoNotOptimize(samples.data());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double made = static_cast<double>(state.iterations()) * static_cast<double>(samples.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(made));
    state.counters["x_real_time"] = made * kPeriod_us * 1e-6 / elapsed.count();
}
BENCHMARK(BM_SimSource_Read)->Arg(8)->Arg(4096);

}  // namespace
