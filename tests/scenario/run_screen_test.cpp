// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, run headless on the simulated receiver, looked at as
// the operator would: the picture it leaves, its messages and exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Graph.h"
#include "support/PngRead.h"
#include "support/ProgramState.h"
#include "support/Subprocess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using korvel_test::Picture;
using korvel_test::ProcessResult;

// Waterfall colours from weakest to strongest (the program's colour ramp).
constexpr int kRamp[16] = {0, 8, 1, 9, 3, 11, 7, 6, 5, 13, 2, 10, 12, 4, 14, 15};

int Strength(int colour) {
    for (int i = 0; i < 16; ++i)
        if (kRamp[i] == colour) return i;
    return 0;
}

class Scenario : public ::testing::Test {
protected:
    // Runs korvel headless on the sim clock with `script` (none when empty)
    // and the extra options; the final picture goes to out.png.
    ProcessResult Run(const std::string& script, std::vector<std::string> extra, const std::string& source = "sim") {
        std::vector<std::string> args = {"--headless",          "--clock",    "sim",    "--source", source, "--start",
                                         "2026-12-22T12:00:00", "--snapshot", "out.png"};
        if (!script.empty()) {
            std::ofstream(dir_.Path() / "input.txt") << script;
            args.insert(args.end(), {"--script", "input.txt"});
        }
        args.insert(args.end(), extra.begin(), extra.end());
        return korvel_test::RunProcess(KORVEL_BINARY, args, dir_.Path(), 120);
    }

    Picture Snapshot(const std::string& name = "out.png") {
        Picture picture;
        EXPECT_TRUE(korvel_test::ReadPng((dir_.Path() / name).string(), picture)) << name;
        EXPECT_EQ(picture.width, 640);
        EXPECT_EQ(picture.height, 350);
        return picture;
    }

    korvel_test::TempDir dir_{"korvel-scenario"};
};

void ExpectOrderlyEnd(const ProcessResult& r) {
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out.find("Exit Error"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("Runtime error"), std::string::npos) << r.err;
}

int CountColour(const Picture& p, int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += p.At(x, y) == colour;
    return n;
}

bool RowBlank(const Picture& p, int y) { return CountColour(p, 0, y, 639, y, 0) == 640; }

// The same text drawn by the graphics library on a blank screen, as the
// captions of the header are drawn: small font, light grey, left/top.
std::vector<int> Caption(const std::string& text, int x, int y, int x1, int y1, int x2, int y2) {
    korvel_test::StartGraphics();
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(Graph::LightGray);
    Graph::OutTextXY(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), text);
    std::vector<int> pixels;
    for (int yy = y1; yy <= y2; ++yy)
        for (int xx = x1; xx <= x2; ++xx)
            pixels.push_back(Graph::GetPixel(static_cast<std::int16_t>(xx), static_cast<std::int16_t>(yy)));
    Graph::CloseGraph();
    return pixels;
}

TEST_F(Scenario, ThreeHundredPassesShowTheCarrierInItsColumn) {
    const ProcessResult r = Run("", {"--passes", "300"});
    ExpectOrderlyEnd(r);
    const Picture p = Snapshot();

    // 300 lines have scrolled the waterfall: every row above the bottom window holds a line.
    for (int y = 80; y < 330; ++y) EXPECT_FALSE(RowBlank(p, y)) << "screen row " << y;

    // The carrier near 1 kHz is bin 500, column Round((500 - 125) * 640 / 651) = 369; the
    // simulated one starts up to 5 Hz off and drifts up to 15 Hz: 1000 +- 20 Hz is 359..379.
    // Columns 599..639 carry the S/N history trace, not the waterfall.
    std::vector<long> column(599, 0);
    for (int x = 0; x < 599; ++x)
        for (int y = 80; y < 330; ++y) column[x] += Strength(p.At(x, y));
    const int best_x = static_cast<int>(std::max_element(column.begin(), column.end()) - column.begin());
    std::vector<long> sorted = column;
    std::sort(sorted.begin(), sorted.end());
    const double best_mean = column[best_x] / 250.0, median_mean = sorted[299] / 250.0;
    EXPECT_GE(best_x, 359);
    EXPECT_LE(best_x, 379);
    EXPECT_GT(best_mean, median_mean + 1.0) << "the carrier stands out of the noise";
    std::cout << "brightest column " << best_x << ": mean strength " << best_mean << ", median column " << median_mean
              << "\n";
}

TEST_F(Scenario, NoSoundCardEndsWithTheDmaMessagesAndCodeOne) {
    const ProcessResult r = Run("", {"--passes", "5"}, "none");
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1) << "a capture failure is no success";
    // The capture's texts in their order, and no report of a run-time error.
    std::size_t at = 0;
    for (const char* text : {"Sound Blaster not found!\n", "Error .. DMA does not run\n",
                             "Make sure DMA for sound card is set to channel 1\n"}) {
        const std::size_t found = r.out.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << " after byte " << at << " of:\n" << r.out;
        at = found;
    }
    EXPECT_EQ(r.out.find("Exit Error code="), std::string::npos) << r.out;
    // Then the machine names the source, before anything else it has to say.
    EXPECT_TRUE(r.err.starts_with("korvel: no sound card (--source none)\n")) << r.err;
}

// Major ticks of 400 Hz: column 53 in wide band, 75 in narrow band (rows 74-77).
bool WideTick(const Picture& p) { return CountColour(p, 53, 74, 53, 77, Graph::Yellow) == 4; }
bool NarrowTick(const Picture& p) { return CountColour(p, 75, 74, 75, 77, Graph::Yellow) == 4; }
// The wide band's last label, 2.7, is the only one right of column 625.
int InkRightOf625(const Picture& p) { return CountColour(p, 626, 61, 639, 72, Graph::Yellow); }

TEST_F(Scenario, F8SwitchesToWideBandAndRestartsTheWaterfall) {
    const ProcessResult r = Run("wait 2\nsnapshot narrow.png\nwait 4\nkey F8\nwait 2.2\nquit\n", {});
    ExpectOrderlyEnd(r);
    const Picture narrow = Snapshot("narrow.png");
    const Picture wide = Snapshot();

    EXPECT_TRUE(NarrowTick(narrow));
    EXPECT_FALSE(WideTick(narrow));
    EXPECT_EQ(InkRightOf625(narrow), 0);
    EXPECT_TRUE(WideTick(wide));
    EXPECT_FALSE(NarrowTick(wide));
    EXPECT_GT(InkRightOf625(wide), 3) << "label 2.7";
    // The same ticks below the waterfall.
    EXPECT_EQ(CountColour(wide, 53, 340, 53, 344, Graph::Yellow), 5);

    // About 12 lines were drawn before F8 and 4 after it, from row 0 again.
    EXPECT_FALSE(RowBlank(wide, 80));
    for (int y = 80 + 8; y < 80 + 30; ++y) EXPECT_TRUE(RowBlank(wide, y)) << "screen row " << y;
}

TEST_F(Scenario, ASwitchesTheColourBoxToAuto) {
    const ProcessResult r = Run("wait 2\nsnapshot manual.png\nkey a\nwait 1.2\nquit\n", {});
    ExpectOrderlyEnd(r);
    const Picture manual = Snapshot("manual.png");
    const Picture automatic = Snapshot();
    // The bar over the "A" of the Auto button marks manual colour.
    EXPECT_EQ(manual.At(79, 37), Graph::Black);
    EXPECT_EQ(automatic.At(79, 37), Graph::LightGray);
    // The value box shows the word instead of the number 150.
    EXPECT_NE(Region(manual, 46, 33, 73, 52), Region(automatic, 46, 33, 73, 52));
    EXPECT_GT(CountColour(automatic, 46, 33, 73, 52, Graph::Yellow), 10);
}

// The keys and the F7 button's two mouse buttons do the same.
TEST_F(Scenario, F7AndShiftF7MoveTheIntegrationLabel) {
    for (const auto& [up, down] :
         {std::pair{"key F7", "key Shift-F7"}, std::pair{"click left 420 15", "click right 420 15"}}) {
        const ProcessResult r = Run(std::string("wait 2\nsnapshot start.png\n") + up + "\nwait 1.2\nsnapshot up.png\n" +
                                        down + "\nwait 1.2\nquit\n",
                                    {});
        ExpectOrderlyEnd(r);
        const Picture start = Snapshot("start.png");
        const Picture raised = Snapshot("up.png");
        const Picture back = Snapshot();
        // Rows 33-42 hold the number in brackets, below the descender of "Integ".
        const auto label = [](const Picture& p) { return Region(p, 400, 33, 445, 42); };
        EXPECT_EQ(label(start), Caption("(20)", 408, 31, 400, 33, 445, 42)) << up;
        EXPECT_EQ(label(raised), Caption("(21)", 408, 31, 400, 33, 445, 42)) << up;
        EXPECT_EQ(label(back), label(start)) << down;
    }
}

TEST_F(Scenario, TheIntegrationLabelIsRightAfterAPageFlip) {
    // The first flip comes with line 260 and shows the other page.
    const ProcessResult r = Run("wait 5\nkey F7\n", {"--passes", "265"});
    ExpectOrderlyEnd(r);
    EXPECT_EQ(Region(Snapshot(), 400, 33, 445, 42), Caption("(21)", 408, 31, 400, 33, 445, 42));
}

TEST_F(Scenario, TheExitButtonLeavesInAnOrderlyWay) {
    // No pass or time limit: only the click can end this run.
    const ProcessResult r = Run("wait 3\nclick left 430 54\n", {});
    ExpectOrderlyEnd(r);
    EXPECT_TRUE(fs::exists(dir_.Path() / "out.png"));
}

}  // namespace
