// SPDX-License-Identifier: GPL-3.0-or-later
// The screen save and the viewer against giflib in the same run: encoding
// the 640 x 350 run screen (engif reads it pixel by pixel from the page and
// moves its progress marker; giflib encodes a copy in memory) and decoding
// that file (degif draws every pixel on the page; giflib fills memory).
// Goal: no slower than giflib. Two more anchors put giflib on the same
// footing: reading its rows from the page pixel by pixel, and drawing what it
// decoded pixel by pixel.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "media/dgif.h"
#include "media/ngif.h"
#include "platform/Graph.h"
#include "platform/machine/Machine.h"

namespace {

// A machine on the sim clock with the run screen on page 0, in a directory
// of its own; the screen is a save of a running waterfall.
class RunScreen {
public:
    RunScreen() : dir_(std::filesystem::temp_directory_path() / ("korvel-gif-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        Machine::Config config;
        config.headless = true;
        config.clock = Machine::ClockKind::Sim;
        config.source = "silence";
        config.drives.push_back({'C', dir_.string()});
        Machine::Boot(config);
        std::int16_t driver = Graph::Detect, mode = 0;
        Graph::InitGraph(driver, mode, "");
        Graph::SetGraphMode(Graph::EGAHi);
        int error = 0;
        GifFileType* gif = DGifOpenFileName(KORVEL_RUN_SCREEN_GIF, &error);
        if (gif == nullptr || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
            ok_ = false;
            return;
        }
        const GifByteType* bits = gif->SavedImages[0].RasterBits;
        for (std::int16_t y = 0; y < 350; ++y)
            for (std::int16_t x = 0; x < 640; ++x) Graph::PutPixel(x, y, bits[y * 640 + x]);
        DGifCloseFile(gif, &error);
        // The save blackens the last row: take the screen as every later save finds it.
        Save();
        for (std::int16_t y = 0; y < 350; ++y)
            for (std::int16_t x = 0; x < 640; ++x) pixels_.push_back(static_cast<std::uint8_t>(Graph::GetPixel(x, y)));
    }
    ~RunScreen() {
        Graph::CloseGraph();
        Machine::Shutdown();
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(dir_);
    }
    bool ok() const { return ok_; }
    bool Save() {
        return ngif::engif("BENCH.gif", 0, 0, 639, 349, true, false, 0, 4, ngif::SaveRed(), ngif::SaveGreen(),
                           ngif::SaveBlue());
    }
    std::string Host(const char* name) const { return (dir_ / name).string(); }
    std::vector<std::uint8_t>& pixels() { return pixels_; }

private:
    std::filesystem::path dir_;
    bool ok_ = true;
    std::vector<std::uint8_t> pixels_;
};

void BM_engif_run_screen(benchmark::State& state) {
    RunScreen screen;
    if (!screen.ok()) return state.SkipWithError("no run screen to encode");
    for (auto _ : state)
        if (!screen.Save()) state.SkipWithError("engif failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(screen.Host("BENCH.gif")));
}
BENCHMARK(BM_engif_run_screen)->Unit(benchmark::kMillisecond);

// giflib encoding the screen, its rows taken from `row(y, buffer)`.
template <typename RowSource>
void GiflibEncode(benchmark::State& state, RunScreen& screen, RowSource row) {
    const std::string path = screen.Host("GIFLIB.gif");
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = {static_cast<GifByteType>(ngif::SaveRed()[static_cast<std::size_t>(i)]),
                      static_cast<GifByteType>(ngif::SaveGreen()[static_cast<std::size_t>(i)]),
                      static_cast<GifByteType>(ngif::SaveBlue()[static_cast<std::size_t>(i)])};
    std::vector<GifPixelType> line(640);
    for (auto _ : state) {
        int error = 0;
        GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
        ColorMapObject* map = GifMakeMapObject(16, colours);
        EGifPutScreenDesc(gif, 640, 350, 4, 0, map);
        EGifPutImageDesc(gif, 0, 0, 640, 350, false, nullptr);
        for (int y = 0; y < 350; ++y) EGifPutLine(gif, row(y, line.data()), 640);
        GifFreeMapObject(map);
        if (EGifCloseFile(gif, &error) != GIF_OK) state.SkipWithError("giflib failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void BM_giflib_encode_run_screen(benchmark::State& state) {
    RunScreen screen;
    if (!screen.ok()) return state.SkipWithError("no run screen to encode");
    GiflibEncode(state, screen,
                 [&](int y, GifPixelType*) { return &screen.pixels()[static_cast<std::size_t>(y) * 640]; });
}
BENCHMARK(BM_giflib_encode_run_screen)->Unit(benchmark::kMillisecond);

void BM_giflib_encode_run_screen_read_from_page(benchmark::State& state) {
    RunScreen screen;
    if (!screen.ok()) return state.SkipWithError("no run screen to encode");
    GiflibEncode(state, screen, [](int y, GifPixelType* line) {
        for (std::int16_t x = 0; x < 640; ++x)
            line[x] = static_cast<GifPixelType>(Graph::GetPixel(x, static_cast<std::int16_t>(y)));
        return line;
    });
}
BENCHMARK(BM_giflib_encode_run_screen_read_from_page)->Unit(benchmark::kMillisecond);

void BM_degif_run_screen(benchmark::State& state) {
    RunScreen screen;
    if (!screen.ok() || !screen.Save()) return state.SkipWithError("no screen save to decode");
    for (auto _ : state)
        if (!dgif::degif("BENCH.gif", 0, 0) || !dgif::degifOK) state.SkipWithError("degif failed");
}
BENCHMARK(BM_degif_run_screen)->Unit(benchmark::kMillisecond);

// giflib decoding the screen save into memory, then `use` of its pixels.
template <typename Use>
void GiflibDecode(benchmark::State& state, Use use) {
    RunScreen screen;
    if (!screen.ok() || !screen.Save()) return state.SkipWithError("no screen save to decode");
    const std::string path = screen.Host("BENCH.gif");
    for (auto _ : state) {
        int error = 0;
        GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
        if (DGifSlurp(gif) != GIF_OK) state.SkipWithError("giflib failed");
        use(gif->SavedImages[0].RasterBits);
        DGifCloseFile(gif, &error);
    }
}

void BM_giflib_decode_run_screen(benchmark::State& state) {
    GiflibDecode(state, [](const GifByteType* bits) { benchmark::DoNotOptimize(bits); });
}
BENCHMARK(BM_giflib_decode_run_screen)->Unit(benchmark::kMillisecond);

void BM_giflib_decode_run_screen_drawn_on_page(benchmark::State& state) {
    GiflibDecode(state, [](const GifByteType* bits) {
        for (std::int16_t y = 0; y < 350; ++y)
            for (std::int16_t x = 0; x < 640; ++x) Graph::PutPixel(x, y, bits[y * 640 + x]);
    });
}
BENCHMARK(BM_giflib_decode_run_screen_drawn_on_page)->Unit(benchmark::kMillisecond);

}  // namespace
