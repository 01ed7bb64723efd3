// SPDX-License-Identifier: GPL-3.0-or-later
// The audio behind a selection box, in the real program: a recording with a
// tone burst of its own pitch every 10 s and a noise that never repeats is
// the receiver; a box is dragged over known rows and its WAV is read back.
// Every exported block must be the one drawn into its row: its spectrum
// explains the colours of that row and of no row near it. Before scrolling,
// while scrolling, after the ring wrapped, in both bands, one and three
// blocks a line.
#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "support/Recording.h"
#include "support/ScriptedRun.h"

namespace {

namespace fs = std::filesystem;
using korvel_test::Picture;

constexpr int kBlock = 4096;
constexpr int kRate_hz = 8000;
constexpr double kBurstPeriod_s = 10, kBurst_s = 1.5;

// The burst pitch of period k: 500 Hz, 560 Hz, ... 1340 Hz, then again.
double BurstPitch(int k) { return 500 + 60 * (k % 15); }

// The receiver: noise, and every 10 s a burst of that period's pitch.
bool WriteReceiver(const fs::path& path, int seconds) {
    std::mt19937 random(2027);
    std::uniform_real_distribution<double> noise(-0.15, 0.15);
    std::vector<double> frames(static_cast<std::size_t>(seconds) * kRate_hz);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const double t = static_cast<double>(i) / kRate_hz;
        const int k = static_cast<int>(t / kBurstPeriod_s);
        frames[i] = noise(random);
        if (t - k * kBurstPeriod_s < kBurst_s) frames[i] += 0.4 * std::sin(2 * std::numbers::pi * BurstPitch(k) * t);
    }
    return korvel_test::WriteRecording(path, kRate_hz, frames);
}

struct BoxCase {
    const char* name;
    const char* settings;  // keys before recording starts
    int per_line;          // blocks a waterfall line
    bool wide;
    double wait_s;  // recording time before the drag
    int y1, y2;     // the drag's rows
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

// The log magnitude of each displayed column for `blocks` (a line's blocks
// averaged), mapped as the band maps bins to pixels.
std::vector<double> ColumnLevels(const std::uint8_t* samples, int blocks, bool wide) {
    const int min_bin = wide ? 95 : 125, max_bin = wide ? 1375 : 775;
    const double step = 640.0 / (max_bin - min_bin + 1);
    std::vector<double> level(640, 0.0);
    std::vector<double> in(kBlock);
    std::vector<fftw_complex> out(kBlock / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(kBlock, in.data(), out.data(), FFTW_ESTIMATE);
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < kBlock; ++i) in[static_cast<std::size_t>(i)] = samples[b * kBlock + i] - 128.0;
        fftw_execute(plan);
        std::vector<double> column(640, 0.0);
        for (int z = min_bin; z <= max_bin; ++z) {
            const auto x = static_cast<std::size_t>(std::lround((z - min_bin) * step));
            if (x >= column.size()) continue;
            column[x] = std::max(column[x], std::log(1 + std::hypot(out[static_cast<std::size_t>(z)][0],
                                                                    out[static_cast<std::size_t>(z)][1])));
        }
        for (std::size_t x = 0; x < 640; ++x) level[x] += column[x] / blocks;
    }
    fftw_destroy_plan(plan);
    return level;
}

// How much of the variation of `level` over columns 0..597 the colours of
// screen row y explain (the correlation ratio, 0..1): near 1 for the line
// drawn from that audio, near 0 for any other.
double Explained(const std::vector<double>& level, const Picture& screen, int y) {
    std::map<int, std::pair<double, int>> by_colour;
    double sum = 0;
    const int columns = 598;
    for (int x = 0; x < columns; ++x) {
        auto& [s, n] = by_colour[screen.At(x, y)];
        s += level[static_cast<std::size_t>(x)];
        ++n;
        sum += level[static_cast<std::size_t>(x)];
    }
    const double mean = sum / columns;
    double total = 0, between = 0;
    for (int x = 0; x < columns; ++x) total += std::pow(level[static_cast<std::size_t>(x)] - mean, 2);
    for (const auto& [colour, sn] : by_colour) between += sn.second * std::pow(sn.first / sn.second - mean, 2);
    return total > 0 ? between / total : 0;
}

class SelectionAudio : public ScriptedRun, public ::testing::WithParamInterface<BoxCase> {
protected:
    SelectionAudio() : ScriptedRun("korvel-selection-audio") {}
    std::vector<std::uint8_t> WavSamples(const std::string& name) {
        std::ifstream in(dir_.Path() / name, std::ios::binary);
        std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (file.size() < 44) return {};
        return {file.begin() + 44, file.end()};
    }
};

TEST_P(SelectionAudio, EveryBlockIsTheOneDrawnInItsRow) {
    const BoxCase& c = GetParam();
    // The box's right edge and corners lie in columns 600..630, out of the
    // columns compared, so the snapshot with the box up shows its rows whole.
    const std::string script = std::string(c.settings) + "wait 12\nkey r\nwait " + std::to_string(c.wait_s) +
                               "\ndrag left 630 " + std::to_string(c.y1) + " 600 " + std::to_string(c.y2) +
                               "\nwait 0.2\nsnapshot rows.png\nkey F2\nwait 0.5\ntype sel\nkey Enter\nwait 1\nquit\n";
    ASSERT_TRUE(WriteReceiver(dir_.Path() / "rx.wav", static_cast<int>(c.wait_s) + 30));
    const auto r = Play(script, {"--source", "wav:rx.wav"});
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Picture rows = Shot("rows.png");
    const std::vector<std::uint8_t> wav = WavSamples("SEL.WAV");

    const int top = std::min(c.y1, c.y2), bottom = std::max(c.y1, c.y2);
    const int lines = bottom - top + 1;
    EXPECT_EQ(wav.size(), static_cast<std::size_t>(lines) * c.per_line * kBlock) << "every row's blocks, no more";
    const int exported = static_cast<int>(wav.size() / (static_cast<std::size_t>(c.per_line) * kBlock));
    int bursts = 0;
    for (int line = 0; line < std::min(lines, exported); ++line) {
        const auto level =
            ColumnLevels(wav.data() + static_cast<std::size_t>(line) * c.per_line * kBlock, c.per_line, c.wide);
        // The burst's column, when the line holds one, stands out of the noise.
        const auto peak = std::max_element(level.begin(), level.begin() + 598);
        bursts += *peak > 2.0 + std::accumulate(level.begin(), level.begin() + 598, 0.0) / 598;
        int best_y = -1;
        double best = -1, second = -1;
        for (int y = std::max(80, top + line - 6); y <= std::min(339, top + line + 6); ++y) {
            const double e = Explained(level, rows, y);
            if (e > best) {
                second = best;
                best = e;
                best_y = y;
            } else {
                second = std::max(second, e);
            }
        }
        EXPECT_EQ(best_y, top + line) << "line " << line << ": explains " << best << ", next best " << second;
        EXPECT_GT(best, second + 0.2) << "line " << line;
    }
    // The box spans at least one burst, its blocks with the rows.
    EXPECT_GE(bursts, 1);
}

// Shift-F7 nineteen times: integration 1; seventeen: 3. "a": auto colour.
std::string Keys(const char* key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += std::string("key ") + key + "\n";
    return keys;
}
const std::string kAutoOne = Keys("Shift-F7", 19) + "key a\n";
const std::string kAutoThree = Keys("Shift-F7", 17) + "key a\n";
const std::string kAutoOneWide = kAutoOne + "key F8\n";

INSTANTIATE_TEST_SUITE_P(States, SelectionAudio,
                         ::testing::Values(
                             // About 120 rows drawn; the box over rows 20..80.
                             BoxCase{"BeforeScrolling", "", 1, false, 60, 100, 160},
                             // From the waterfall's first row down.
                             BoxCase{"FromTheFirstRow", "", 1, false, 40, 80, 120},
                             // The first flip after 130 s: drawing in the bottom window, the ring not yet round.
                             BoxCase{"WhileScrolling", "", 1, false, 132, 150, 230},
                             // 400 blocks: the ring has wrapped; the display has flipped 14 times.
                             BoxCase{"AfterTheWrap", kAutoOne.c_str(), 1, false, 200, 100, 250},
                             BoxCase{"WideBand", kAutoOneWide.c_str(), 1, true, 200, 120, 300},
                             // Three blocks a line, scrolled; the ring holds the newest 90 lines.
                             BoxCase{"ThreeBlocksALine", kAutoThree.c_str(), 3, false, 420, 260, 320}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
