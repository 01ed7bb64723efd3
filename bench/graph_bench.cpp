// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics library's hot paths, each reported as a ratio to plain memory
// work of the same size measured in the same run ("x_anchor"): a waterfall
// line of PutPixel calls against writing 640 bytes, a 640 x 25 strip saved
// and put back against copying it, and run-screen text against filling the
// text's box.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Graph.h"
#include "platform/graph/Screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// Graphics on for the length of one benchmark.
struct Screen640x350 {
    Screen640x350() {
        std::int16_t driver = Graph::Detect, mode = 0;
        Graph::InitGraph(driver, mode, "");
        Graph::RegisterBGIfont(Graph::SmallFontData());
    }
    ~Screen640x350() { Graph::CloseGraph(); }
};

// Times the benchmark's loop over `subject`, then `anchor` as often, and
// reports how many times longer the subject took.
template <typename Subject, typename Anchor>
void Measure(benchmark::State& state, Subject subject, Anchor anchor) {
    const auto subject_start = Clock::now();
    for (auto _ : state) {
        subject();
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> subject_s = Clock::now() - subject_start;
    const auto anchor_start = Clock::now();
    for (std::int64_t i = 0; i < state.iterations(); ++i) {
        anchor();
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> anchor_s = Clock::now() - anchor_start;
    state.counters["x_anchor"] = subject_s.count() / anchor_s.count();
}

void BM_PutPixel_line_640(benchmark::State& state) {
    Screen640x350 screen;
    Graph::SetViewPort(0, 80, 639, 349, true);
    std::uint16_t colour = 0;
    std::vector<std::uint8_t> row(640);
    Measure(
        state,
        [&] {
            for (std::int16_t x = 0; x < 640; ++x) Graph::PutPixel(x, 100, colour);
            colour = (colour + 1) & 15;
        },
        [&] {
            for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<std::uint8_t>(colour);
            colour = (colour + 1) & 15;
            benchmark::DoNotOptimize(row.data());
        });
    state.SetItemsProcessed(state.iterations() * 640);
}
BENCHMARK(BM_PutPixel_line_640);

void BM_GetImage_PutImage_strip_640x25(benchmark::State& state) {
    Screen640x350 screen;
    for (std::int16_t y = 0; y < 350; ++y) {
        Graph::SetColor(static_cast<std::uint16_t>(y & 15));
        Graph::Line(0, y, 639, y);
    }
    std::vector<std::uint8_t> buffer(Graph::ImageSize(0, 80, 639, 104));
    std::vector<std::uint8_t> from(640 * 25, 7), to(640 * 25);
    Measure(
        state,
        [&] {
            Graph::SetActivePage(0);
            Graph::GetImage(0, 80, 639, 104, buffer.data());
            Graph::SetActivePage(1);
            Graph::PutImage(0, 80, buffer.data(), Graph::CopyPut);
        },
        [&] {
            std::memcpy(to.data(), from.data(), from.size());
            benchmark::DoNotOptimize(to.data());
        });
    state.SetBytesProcessed(state.iterations() * 640 * 25);
}
BENCHMARK(BM_GetImage_PutImage_strip_640x25);

// A readout as the run screen writes it, against filling its box.
void TextAgainstItsBox(benchmark::State& state, std::uint16_t font, std::uint16_t size, std::uint16_t horiz,
                       std::uint16_t vert, std::int16_t x, std::int16_t y, const std::string& text) {
    Screen640x350 screen;
    Graph::SetTextStyle(font, Graph::HorizDir, size);
    Graph::SetTextJustify(horiz, vert);
    std::vector<std::uint8_t> box(static_cast<std::size_t>(Graph::TextWidth(text)) * Graph::TextHeight(text));
    Measure(
        state, [&] { Graph::OutTextXY(x, y, text); },
        [&] {
            std::memset(box.data(), Graph::White, box.size());
            benchmark::DoNotOptimize(box.data());
        });
}

void BM_OutTextXY_small_font_caption(benchmark::State& state) {
    TextAgainstItsBox(state, Graph::SmallFont, 4, Graph::LeftText, Graph::TopText, 510, -3, "Max Freq:         ");
}
BENCHMARK(BM_OutTextXY_small_font_caption);

void BM_OutTextXY_bitmap_readout(benchmark::State& state) {
    TextAgainstItsBox(state, Graph::DefaultFont, 1, Graph::RightText, Graph::CenterText, 600, 4, "1234");
}
BENCHMARK(BM_OutTextXY_bitmap_readout);

}  // namespace
