// The graphics library's hot paths, against the anchor of plain memory
// work of the same size: a waterfall line of PutPixel calls against
// writing 640 bytes, a 640 x 25 strip saved and put back against copying
// it, and a run-screen caption in the small font.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Graph.h"
#include "platform/graph/Screen.h"

namespace {

// Graphics on for the length of one benchmark.
struct Screen640x350 {
    Screen640x350() {
        std::int16_t driver = Graph::Detect, mode = 0;
        Graph::InitGraph(driver, mode, "");
        Graph::RegisterBGIfont(Graph::SmallFontData());
    }
    ~Screen640x350() { Graph::CloseGraph(); }
};

void BM_PutPixel_line_640(benchmark::State& state) {
    Screen640x350 screen;
    Graph::SetViewPort(0, 80, 639, 349, true);
    std::uint16_t colour = 0;
    for (auto _ : state) {
        for (std::int16_t x = 0; x < 640; ++x) Graph::PutPixel(x, 100, colour);
        colour = (colour + 1) & 15;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640);
}
BENCHMARK(BM_PutPixel_line_640);

void BM_anchor_write_640_bytes(benchmark::State& state) {
    std::vector<std::uint8_t> row(640);
    std::uint8_t colour = 0;
    for (auto _ : state) {
        for (std::size_t x = 0; x < row.size(); ++x) row[x] = colour;
        colour = (colour + 1) & 15;
        benchmark::DoNotOptimize(row.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640);
}
BENCHMARK(BM_anchor_write_640_bytes);

void BM_GetImage_PutImage_strip_640x25(benchmark::State& state) {
    Screen640x350 screen;
    for (std::int16_t y = 0; y < 350; ++y) {
        Graph::SetColor(static_cast<std::uint16_t>(y & 15));
        Graph::Line(0, y, 639, y);
    }
    std::vector<std::uint8_t> buffer(Graph::ImageSize(0, 80, 639, 104));
    Graph::SetActivePage(1);
    for (auto _ : state) {
        Graph::SetActivePage(0);
        Graph::GetImage(0, 80, 639, 104, buffer.data());
        Graph::SetActivePage(1);
        Graph::PutImage(0, 80, buffer.data(), Graph::CopyPut);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 25);
}
BENCHMARK(BM_GetImage_PutImage_strip_640x25);

void BM_anchor_copy_strip_640x25(benchmark::State& state) {
    std::vector<std::uint8_t> from(640 * 25, 7), to(640 * 25);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 25);
}
BENCHMARK(BM_anchor_copy_strip_640x25);

void BM_OutTextXY_small_font_caption(benchmark::State& state) {
    Screen640x350 screen;
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    for (auto _ : state) {
        Graph::OutTextXY(510, -3, "Max Freq:         ");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OutTextXY_small_font_caption);

void BM_OutTextXY_bitmap_readout(benchmark::State& state) {
    Screen640x350 screen;
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetTextJustify(Graph::RightText, Graph::CenterText);
    for (auto _ : state) {
        Graph::OutTextXY(600, 4, "1234");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OutTextXY_bitmap_readout);

}  // namespace
