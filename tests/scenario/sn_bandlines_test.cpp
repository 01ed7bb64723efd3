// SPDX-License-Identifier: GPL-3.0-or-later
// The S/N menu, an Average range and the band-limit lines, run headless on
// the simulated receiver and looked at in snapshots as the operator sees them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "support/PngRead.h"
#include "support/ProgramState.h"
#include "support/ScriptedRun.h"
#include "support/Subprocess.h"
#include "support/TempDir.h"

namespace {

using korvel_test::Picture;
using korvel_test::ProcessResult;
using korvel_test::Region;

class SNScenario : public ScriptedRun {
protected:
    SNScenario() : ScriptedRun("korvel-sn") {}
    ProcessResult Run(const std::string& script) {
        ProcessResult r = Play(script);
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.out.find("Exit Error"), std::string::npos) << r.out;
        return r;
    }

    Picture Snapshot(const std::string& name) { return Shot(name); }
};

int CountColour(const Picture& p, int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int c : Region(p, x1, y1, x2, y2)) n += c == colour;
    return n;
}

// Which pixels of a header readout box (569, y1)-(600, y1 + 8) carry ink.
std::vector<bool> Ink(const std::vector<int>& pixels) {
    std::vector<bool> ink;
    for (int c : pixels) ink.push_back(c != 0);
    return ink;
}

// The ink of `value` as the readouts write it: bitmap font, right/centre at (33, 4).
std::vector<bool> ReadoutInk(int y1, const std::string& value) {
    korvel_test::StartGraphics();
    Graph::SetViewPort(569, static_cast<std::int16_t>(y1), 600, static_cast<std::int16_t>(y1 + 8), true);
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetTextJustify(Graph::RightText, Graph::CenterText);
    Graph::SetColor(Graph::Yellow);
    Graph::OutTextXY(33, 4, value);
    Graph::SetViewPort(0, 0, 639, 349, false);
    std::vector<int> pixels;
    for (int y = y1; y <= y1 + 8; ++y)
        for (int x = 569; x <= 600; ++x)
            pixels.push_back(Graph::GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)));
    Graph::CloseGraph();
    return Ink(pixels);
}

class MenuOpens : public SNScenario, public ::testing::WithParamInterface<const char*> {};

// The menu over the S/N readout, Peak highlighted; Exit puts the screen back.
TEST_P(MenuOpens, OverTheReadoutAndLeavesTheScreenWhole) {
    Run(std::string("wait 5\nsnapshot before.png\n") + GetParam() +
        "\nwait 0.6\nsnapshot menu.png\nkey Up\nkey Enter\nwait 0.1\nsnapshot after.png\nkey Alt-X\n");
    const Picture menu = Snapshot("menu.png"), before = Snapshot("before.png"), after = Snapshot("after.png");
    EXPECT_EQ(menu.At(555, 60), Graph::White) << "panel outline";
    EXPECT_EQ(menu.At(627, 60), Graph::White);
    EXPECT_EQ(menu.At(620, 86), Graph::LightGray) << "panel face";
    EXPECT_GT(CountColour(menu, 557, 40, 625, 48, Graph::Yellow), 20) << "Peak highlighted";
    EXPECT_EQ(CountColour(menu, 557, 49, 625, 84, Graph::Yellow), 0);
    EXPECT_GT(CountColour(menu, 557, 49, 625, 84, Graph::Black), 60) << "the other rows";
    EXPECT_EQ(Region(after, 555, 50, 627, 88), Region(before, 555, 50, 627, 88));
}

INSTANTIATE_TEST_SUITE_P(Openers, MenuOpens, ::testing::Values("key n", "click left 560 55"),
                         [](const auto& info) { return std::string(info.index == 0 ? "NKey" : "SNButton"); });

// Average by keys: lines 3 to 7 in blue, the marker beside the end, the mean
// in its box; afterwards the right-hand strip as it was.
TEST_F(SNScenario, AverageByKeysShowsTheMean) {
    Run("wait 10\nkey n\nwait 0.6\nsnapshot menu.png\nkey Down\nkey Enter\n"
        "key Down\nkey Down\nkey Down\nkey Enter\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n"
        "wait 0.2\nsnapshot mean.png\nkey x\nwait 0.1\nsnapshot after.png\nkey Alt-X\n");
    const Picture menu = Snapshot("menu.png"), mean = Snapshot("mean.png"), after = Snapshot("after.png");
    EXPECT_EQ(mean.At(555, 55), Graph::White) << "mean box outline";
    EXPECT_EQ(mean.At(622, 55), Graph::White);
    EXPECT_GT(CountColour(mean, 557, 42, 620, 69, Graph::Blue), 10) << "the mean's text";
    for (int j = 3; j <= 7; ++j) EXPECT_EQ(mean.At(639, 80 + j), Graph::Blue) << "line " << j;
    for (int j : {2, 8}) EXPECT_EQ(mean.At(639, 80 + j), Graph::LightCyan) << "line " << j;
    EXPECT_GT(CountColour(mean, 580, 82, 594, 94, Graph::White), 10) << "the marker at line 7";
    // The menu covers the strip down to row 88.
    EXPECT_EQ(Region(after, 600, 89, 639, 95), Region(menu, 600, 89, 639, 95));
    EXPECT_EQ(Region(after, 628, 80, 639, 88), Region(menu, 628, 80, 639, 88));
}

// Average by the pointer: rows 83 to 90 dragged, red while the mean is shown.
TEST_F(SNScenario, AverageByADragShowsTheMean) {
    Run("wait 10\nkey n\nwait 0.6\nsnapshot menu.png\nclick left 560 54\nwait 0.7\ndrag left 300 83 300 90\n"
        "wait 0.2\nsnapshot mean.png\nkey x\nwait 0.1\nsnapshot after.png\nkey Alt-X\n");
    const Picture menu = Snapshot("menu.png"), mean = Snapshot("mean.png"), after = Snapshot("after.png");
    EXPECT_EQ(mean.At(555, 55), Graph::White) << "mean box outline";
    EXPECT_GT(CountColour(mean, 557, 42, 620, 69, Graph::Blue), 10) << "the mean's text";
    for (int y = 83; y <= 90; ++y) EXPECT_EQ(mean.At(639, y), Graph::Red) << "row " << y;
    EXPECT_EQ(mean.At(639, 92), Graph::LightCyan);
    // The menu covers the strip down to row 88.
    EXPECT_EQ(Region(after, 600, 89, 639, 95), Region(menu, 600, 89, 639, 95));
    EXPECT_EQ(Region(after, 628, 80, 639, 88), Region(menu, 628, 80, 639, 88));
}

// Band limits on, the lines moved to 200 and 250 (657 to 758 Hz): the
// carrier near 1 kHz is outside, so the peak readout lies in the band.
TEST_F(SNScenario, BandLinesMovedByClicksRestrictThePeak) {
    Run("wait 3\nkey n\nkey Down\nkey Down\nkey Down\nkey Enter\nwait 2\nclick left 200 150\nwait 0.5\n"
        "click right 250 150\nwait 8\nsnapshot lines.png\nkey Alt-X\n");
    const Picture p = Snapshot("lines.png");
    for (int y = 80; y <= 334; ++y) {
        const int bit = (y - 80) % 16;
        if (bit != 3 && bit != 4 && bit != 11 && bit != 12) continue;  // the dots of pattern 1818 hex
        EXPECT_EQ(p.At(200, y), Graph::Yellow) << "left line, row " << y;
        EXPECT_EQ(p.At(250, y), Graph::White) << "right line, row " << y;
    }
    EXPECT_EQ(Ink(Region(p, 569, 20, 600, 28)), ReadoutInk(20, " 657")) << "lower edge";
    EXPECT_EQ(Ink(Region(p, 569, 30, 600, 38)), ReadoutInk(30, " 758")) << "upper edge";
    const std::vector<bool> peak = Ink(Region(p, 569, 0, 600, 8));
    int found = 0;
    for (int f = 657; f <= 758; ++f)
        if (peak == ReadoutInk(0, Rtl::Str(f))) found = f;
    EXPECT_NE(found, 0) << "the peak frequency is within the lines";
}

}  // namespace
