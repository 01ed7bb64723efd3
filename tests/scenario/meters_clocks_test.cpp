// SPDX-License-Identifier: GPL-3.0-or-later
// The meters, the clock, the date, the time marks and the Az/El panel of
// the running program, looked at in snapshots taken around a change of
// minute, as the operator would see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "display/MenuSt.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "program/f.h"
#include "state/Varibl.h"
#include "support/PngRead.h"
#include "support/ProgramState.h"
#include "support/Subprocess.h"
#include "support/TempDir.h"

namespace {

using korvel_test::Picture;

Picture Read(const std::filesystem::path& path) {
    Picture picture;
    EXPECT_TRUE(korvel_test::ReadPng(path.string(), picture)) << path;
    EXPECT_EQ(picture.width, 640);
    return picture;
}

int Count(const Picture& p, int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += p.At(x, y) == colour;
    return n;
}

// The pixels of `colour` that `draw` puts into a rectangle of a blank screen.
std::vector<bool> Ink(const std::function<void()>& draw, int colour, int x1, int y1, int x2, int y2) {
    korvel_test::StartGraphics();
    draw();
    Graph::SetViewPort(0, 0, 639, 349, true);
    std::vector<bool> ink;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            ink.push_back(Graph::GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) == colour);
    Graph::CloseGraph();
    return ink;
}

std::vector<bool> Ink(const Picture& p, int colour, int x1, int y1, int x2, int y2) {
    std::vector<bool> ink;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) ink.push_back(p.At(x, y) == colour);
    return ink;
}

// Text as the graphics library writes it at screen (x, y), clipped to a
// viewport whose origin is (vx, vy).
std::function<void()> Text(std::string text, std::uint16_t font, std::uint16_t size, std::uint16_t horiz,
                           std::uint16_t vert, int vx, int vy, int vx2, int vy2, int x, int y, std::uint16_t colour) {
    return [=] {
        Graph::SetViewPort(static_cast<std::int16_t>(vx), static_cast<std::int16_t>(vy), static_cast<std::int16_t>(vx2),
                           static_cast<std::int16_t>(vy2), true);
        Graph::SetTextStyle(font, Graph::HorizDir, size);
        Graph::SetTextJustify(horiz, vert);
        Graph::SetColor(colour);
        Graph::OutTextXY(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), text);
    };
}

// A time mark: its text in the nine rows above data row `row`, at the left edge.
std::vector<bool> MarkText(const std::string& text, int row) {
    return Ink(Text(text, Graph::SmallFont, 4, Graph::LeftText, Graph::TopText, 0, row + 71, 30, row + 79, 0, -1,
                    Graph::Yellow),
               Graph::Yellow, 0, row + 71, 30, row + 79);
}

// The screen row of a time mark's tick: eleven yellow pixels from x 31, or -1.
int TickRow(const Picture& p) {
    for (int y = 80; y < 340; ++y)
        if (Count(p, 31, y, 41, y, Graph::Yellow) == 11) return y;
    return -1;
}

// The meter's number at (x, 20): the value in lo..hi whose text, three
// wide, matches the yellow ink there; lo - 1 when none does.
int PeakShown(const Picture& p, int x, int lo, int hi) {
    const auto shown = Ink(p, Graph::Yellow, x, 20, x + 31, 27);
    for (int value = lo; value <= hi; ++value) {
        const std::string text = Rtl::Str(static_cast<double>(value), 3, 0);
        if (Ink(Text(text, Graph::DefaultFont, 1, Graph::LeftText, Graph::TopText, 0, 20, 103, 28, x, 0, Graph::Yellow),
                Graph::Yellow, x, 20, x + 31, 27) == shown)
            return value;
    }
    return lo - 1;
}

// Columns of a meter bar for a peak of `level`: Round(10 ln level + 1).
int BarColumns(int level) { return static_cast<int>(std::nearbyint(10 * std::log(level) + 1)); }

// The clock's hour and minute, "0904:", in the bitmap font at (486, 42).
std::vector<bool> ClockDigits(const std::string& text) {
    return Ink(
        Text(text, Graph::DefaultFont, 1, Graph::LeftText, Graph::TopText, 483, 40, 547, 61, 3, 2, Graph::LightGray),
        Graph::LightGray, 484, 41, 522, 51);
}

// The real program with its own settings (IntegLimit 20): the date field,
// and a time mark every tenth minute, the first at the eleventh change.
TEST(MetersAndClocks, TheProgramWritesTheDateAndATimeMarkEveryTenMinutes) {
    korvel_test::TempDir dir{"korvel-clock"};
    std::ofstream(dir.Path() / "input.txt") << "wait 600\nsnapshot before.png\n";
    // Two passes a second from 09:04:59: the last at 09:15:03, the 09:15
    // change twelve lines before the end.
    const korvel_test::ProcessResult r =
        korvel_test::RunProcess(KORVEL_BINARY,
                                {"--headless", "--clock", "sim", "--source", "sim", "--start", "2026-12-21T09:04:59",
                                 "--passes", "1209", "--script", "input.txt", "--snapshot", "out.png"},
                                dir.Path(), 120);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Picture before = Read(dir.Path() / "before.png");
    const Picture after = Read(dir.Path() / "out.png");

    // The changes of 09:13 and 09:14 are still on the screen at 09:14:59, unmarked.
    EXPECT_EQ(TickRow(before), -1);
    const int tick = TickRow(after);
    ASSERT_GT(tick, 80 + 9);
    EXPECT_EQ(Ink(after, Graph::Yellow, 0, tick - 9, 30, tick - 1), MarkText("0915Z", tick - 80));

    // "21 Dec 26" in black on the light grey field.
    const auto date = Ink(
        [] {
            Graph::SetFillStyle(Graph::SolidFill, Graph::LightGray);
            Graph::Bar(576, 51, 637, 60);
            Text("21 Dec 26", Graph::SmallFont, 4, Graph::LeftText, Graph::TopText, 576, 51, 637, 60, 5, -1,
                 Graph::Black)();
        },
        Graph::Black, 577, 52, 637, 60);
    EXPECT_EQ(Ink(after, Graph::Black, 577, 52, 637, 60), date);
    EXPECT_EQ(after.At(600, 52), Graph::LightGray);
}

class MetersScenario : public ProgramTest {
protected:
    MetersScenario() : ProgramTest(korvel_test::MachineOptions{.source = "sim", .start = "2026-12-21T09:04:50"}) {}
};

// Clock, meter and Az/El panel switched on as the configuration file would
// switch them; the time marks every minute (IntegLimit 1).
TEST_F(MetersScenario, AroundAMinuteChangeTheClockTicksAMarkAppearsAndTheMeterMoves) {
    RunStarted([&] {
        Varibl::TODflag = true;
        Varibl::AzElFlag = Varibl::TrackONOff = Varibl::MoonOrObject = true;
        Varibl::IntegLimit = 1;
        Varibl::bkulr = Graph::Blue;
        Varibl::datkulr = Graph::White;
        MenuSt::VUMetersetup();
        PlayScript("wait 6\nsnapshot early.png\nwait 2\nsnapshot before.png\nwait 4\nsnapshot after.png\n");
        for (int pass = 0; pass < 26; ++pass) f::RunLoopPass();
    });
    const Picture early = Read(Dir() / "early.png");
    const Picture before = Read(Dir() / "before.png");
    const Picture after = Read(Dir() / "after.png");

    // The clock: 09:04 before, 09:05 after; both minutes are east periods.
    EXPECT_EQ(Ink(before, Graph::LightGray, 484, 41, 522, 51), ClockDigits("0904:"));
    EXPECT_EQ(Ink(after, Graph::LightGray, 484, 41, 522, 51), ClockDigits("0905:"));
    const auto east = Ink(
        Text("EAST", Graph::DefaultFont, 1, Graph::LeftText, Graph::TopText, 483, 40, 547, 61, 5, 12, Graph::Yellow),
        Graph::Yellow, 484, 52, 522, 60);
    EXPECT_EQ(Ink(after, Graph::Yellow, 484, 52, 522, 60), east);

    // A time mark beside the waterfall, at the row the minute change found.
    EXPECT_EQ(TickRow(before), -1);
    const int tick = TickRow(after);
    ASSERT_GT(tick, 80 + 7);
    EXPECT_LT(tick, 80 + 24);
    EXPECT_EQ(Ink(after, Graph::Yellow, 0, tick - 9, 30, tick - 1), MarkText("0905Z", tick - 80));

    // The Az/El panel without a station location: its three words, and nothing else in yellow.
    std::vector<bool> words(37 * 49, false);
    for (const auto& [text, x, y] : {std::tuple{"NO", 18, 5}, {"GRID", 19, 22}, {"SQR!", 18, 39}}) {
        const auto ink = Ink(Text(text, Graph::DefaultFont, 1, Graph::CenterText, Graph::CenterText, 603, 0, 639, 48, x,
                                  y, Graph::Yellow),
                             Graph::Yellow, 603, 0, 639, 48);
        for (std::size_t i = 0; i < ink.size(); ++i) words[i] = words[i] || ink[i];
    }
    EXPECT_EQ(Ink(after, Graph::Yellow, 603, 0, 639, 48), words);
    EXPECT_EQ(Count(after, 603, 0, 639, 0, Graph::DarkGray), 37) << "the panel's frame";

    // The level meter: white frames; under them the block's peaks in
    // numbers, and bars from the middle as long as those peaks make them.
    EXPECT_EQ(after.At(0, 0), Graph::White);
    EXPECT_EQ(after.At(104, 8), Graph::White);
    std::vector<int> peaks;
    for (const Picture* p : {&early, &before, &after}) {
        const int low = PeakShown(*p, 10, -128, 0), high = PeakShown(*p, 70, 0, 128);
        ASSERT_LT(low, -1);
        ASSERT_GT(high, 1);
        peaks.insert(peaks.end(), {low, high});
        EXPECT_EQ(Count(*p, 1, 4, 50, 4, Graph::Black), 50 - BarColumns(-low)) << low;
        EXPECT_EQ(Count(*p, 54, 4, 103, 4, Graph::Black), 50 - std::min(50, BarColumns(high) + 1)) << high;
        // Red beyond 35 pixels from the middle.
        EXPECT_EQ(Count(*p, 1, 4, 15, 4, Graph::Red) > 0, 10 * std::log(-low) + 1 > 35) << low;
        EXPECT_EQ(Count(*p, 89, 4, 103, 4, Graph::Red) > 0, 10 * std::log(high) + 1 > 35) << high;
    }
    EXPECT_NE(peaks, std::vector<int>(peaks.size(), peaks[0])) << "the meter follows the receiver";
}

}  // namespace
