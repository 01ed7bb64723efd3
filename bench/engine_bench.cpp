// SPDX-License-Identifier: GPL-3.0-or-later
// The spectrum engine against its anchors: the transform against FFTW's
// real-to-complex transform of the same length, and one whole pass of the
// engine (copy and level, window, transform, line, S/N) against the half
// second in which the card fills the next half of its ring.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "engine/FFTLIB.h"
#include "engine/FFTUn.h"
#include "platform/Graph.h"
#include "state/Varibl.h"

namespace {

constexpr int N = 4096;

std::vector<double> RandomFrame() {
    std::mt19937 rng(4096);
    std::uniform_real_distribution<double> sample(-128.0, 127.0);
    std::vector<double> frame(N);
    for (double& v : frame) v = sample(rng);
    return frame;
}

void BM_rvfft_4096(benchmark::State& state) {
    const std::vector<double> frame = RandomFrame();
    Varibl::Xary x{};
    for (auto _ : state) {
        std::copy(frame.begin(), frame.end(), x.begin());
        FFTLIB::rvfft(x, 12);
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_rvfft_4096);

struct FftwFree {
    void operator()(void* p) const { fftw_free(p); }
};

void BM_fftw_r2c_4096(benchmark::State& state) {
    const std::vector<double> frame = RandomFrame();
    std::unique_ptr<double, FftwFree> in(fftw_alloc_real(N));
    std::unique_ptr<fftw_complex, FftwFree> out(fftw_alloc_complex(N / 2 + 1));
    // Planning with FFTW_MEASURE overwrites the arrays: fill them after.
    fftw_plan plan = fftw_plan_dft_r2c_1d(N, in.get(), out.get(), FFTW_MEASURE);
    for (auto _ : state) {
        std::copy(frame.begin(), frame.end(), in.get());
        fftw_execute(plan);
        benchmark::DoNotOptimize(out.get());
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
}
BENCHMARK(BM_fftw_r2c_4096);

// A ring half as the card would leave it: a carrier in noise around 128.
std::vector<std::uint8_t> FilledBuffer() {
    std::mt19937 rng(8192);
    std::normal_distribution<double> noise(0.0, 12.0);
    std::vector<std::uint8_t> buffer(FFTUn::DMABufferSize);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const double carrier = 20.0 * std::sin(2 * std::numbers::pi * 1000.0 * static_cast<double>(i) / 8192.0);
        buffer[i] = static_cast<std::uint8_t>(std::clamp(std::lround(128.0 + carrier + noise(rng)), 0L, 255L));
    }
    return buffer;
}

// One pass of the engine, as the run loop makes it (display readouts aside).
void BM_engine_pass(benchmark::State& state) {
    std::int16_t driver = Graph::Detect;
    std::int16_t mode = 0;
    Graph::InitGraph(driver, mode, "");
    Graph::SetGraphMode(Graph::EGAHi);
    Graph::SetViewPort(0, 80, 639, 339, true);

    std::vector<std::uint8_t> buffer = FilledBuffer();
    FFTUn::SampleP = buffer.data();
    FFTUn::BufferOffset = 0;
    Varibl::InputOffset = 4096;
    Varibl::WindowFilter = 2;
    Varibl::WideBnd = false;
    Varibl::Auto = state.range(0) != 0;
    Varibl::IntegLimit = 1;  // auto colour draws every pass: its most expensive case
    Varibl::IntegCnt = 0;
    Varibl::LineCnt = 100;
    Varibl::DelayGateOpen = true;
    FFTUn::InputSampleTotal();

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        FFTUn::CopySamplesandLevel();
        if (std::fabs(Varibl::MinInPeak - Varibl::MaxInPeak) > 1.0) FFTLIB::rvfft(Varibl::X, 12);
        if (Varibl::Auto) {
            FFTUn::PlotAutoColorSpec();
        } else {
            FFTUn::PlotColorSpec();
        }
        FFTUn::CalMaxSN();
        benchmark::DoNotOptimize(Varibl::SN);
    }
    // A pass as a percentage of the 4096 x 122 us in which the card fills a
    // half: the load the run screen would show.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["percent_of_half"] =
        elapsed.count() / static_cast<double>(state.iterations()) / (4096 * 122e-6) * 100;
    state.SetLabel(Varibl::Auto ? "auto colour" : "manual colour");
    Graph::CloseGraph();
    FFTUn::SampleP = nullptr;
}
BENCHMARK(BM_engine_pass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
