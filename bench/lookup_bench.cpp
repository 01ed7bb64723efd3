// SPDX-License-Identifier: GPL-3.0-or-later
// The call lookup: one search over a station list of 100,000 lines, read
// through the machine's file services as the dialog reads it, with a pattern
// that finds 30 calls (one page, no pause). The goal is no visible pause
// (20 ms); the anchor is reading the same file whole with stdio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "lookup/cheatun.h"
#include "platform/Graph.h"
#include "platform/machine/Keyboard.h"
#include "platform/machine/Machine.h"

namespace {

constexpr int kLines = 100000;

// A directory with EME.WS: a call sign in the first ten characters, then a
// name and a grid square, as station lists give them.
std::filesystem::path MakeList() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("korvel-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / "EME.WS", std::ios::binary);
    for (int i = 0; i < kLines; ++i) {
        std::string call = (i % 3333 == 0 ? "QZ" : "W") + std::to_string(i) + "AB";
        call.resize(10, ' ');
        out << call << "  OPERATOR NAME " << i % 977 << "   FN42"
            << "\r\n";
    }
    return dir;
}

void BM_lookup_search_100000_lines(benchmark::State& state) {
    const std::filesystem::path dir = MakeList();
    std::filesystem::current_path(dir);
    Machine::Config config;
    config.headless = true;
    config.clock = Machine::ClockKind::Sim;
    config.source = "silence";
    config.drives.push_back({'C', dir.string()});
    Machine::Boot(config);
    std::int16_t driver = Graph::Detect, mode = 0;
    Graph::InitGraph(driver, mode, "");
    Graph::SetGraphMode(Graph::EGAHi);
    for (auto _ : state) {
        cheatun::ResetState();
        cheatun::group1 = "QZ";
        Keyboard::Push('x', 0x2D);  // the key after "-file end-"
        cheatun::compareEME_WS();
        benchmark::DoNotOptimize(cheatun::callcnt);
    }
    if (cheatun::callcnt != 31) state.SkipWithError("the search did not find the 31 calls");
    Graph::CloseGraph();
    Machine::Shutdown();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_lookup_search_100000_lines)->Unit(benchmark::kMillisecond);

void BM_stdio_read_100000_lines(benchmark::State& state) {
    const std::filesystem::path dir = MakeList();
    for (auto _ : state) {
        std::FILE* f = std::fopen((dir / "EME.WS").c_str(), "rb");
        char buffer[1 << 16];
        std::size_t total = 0, n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) total += n;
        std::fclose(f);
        benchmark::DoNotOptimize(total);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_stdio_read_100000_lines)->Unit(benchmark::kMillisecond);

}  // namespace
