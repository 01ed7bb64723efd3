// The simulated receiver: samples made a second, read as the card reads them
// on the sim clock (8 a poll, one poll a millisecond) and in whole ring
// halves, and as a multiple of the card's own 8197 samples a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/sound/SimSource.h"

namespace {

constexpr std::uint32_t kPeriod_us = 122;

void BM_SimSource_Read(benchmark::State& state) {
    SoundCard::SimSource source(1);
    source.SetPeriod(kPeriod_us, 0);
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        source.Read(samples);
        benchmark::DoNotOptimize(samples.data());
        benchmark::ClobberMemory();
    }
    const auto made = static_cast<double>(state.iterations()) * static_cast<double>(samples.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(made));
    state.counters["x_real_time"] =
        benchmark::Counter(made / (1e6 / kPeriod_us), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimSource_Read)->Arg(8)->Arg(4096);

}  // namespace
