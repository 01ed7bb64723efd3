// SPDX-License-Identifier: GPL-3.0-or-later
// The setup menu in the real program, run headless: F1 opens the page, Tab
// walks the fields, a grid square fills latitude and longitude, CUST
// changes the Az/El colours and the preview, HELP shows the shipped help
// (the run's directory has no KVL.HLP), Enter and Y save, and the run
// screen comes back with the new settings in effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Graph.h"
#include "support/CrLfLines.h"
#include "support/PngRead.h"
#include "support/ScriptedRun.h"

namespace {

using korvel_test::Picture;

int Count(const Picture& p, int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += p.At(x, y) == colour;
    return n;
}

class SetupMenuRun : public ScriptedRun {
protected:
    SetupMenuRun() : ScriptedRun("korvel-setup-menu") {}
    std::vector<std::string> ConfigLines() { return korvel_test::CrLfLines(dir_.Path() / "CONFIG.KVL"); }
};

constexpr const char* kScript = R"(wait 2
snapshot before.png
key F1
wait 0.5
snapshot setup.png
key Tab
wait 0.05
key Tab
wait 0.1
snapshot field3.png
type EN52UM
key Tab
wait 0.1
snapshot grid.png
click left 455 258
wait 0.2
click left 430 184
wait 0.2
click left 385 162
wait 0.2
click left 430 194
wait 0.2
click left 535 162
wait 0.2
click left 430 214
wait 1.5
snapshot cust.png
click left 495 258
wait 0.2
snapshot help.png
key a
wait 0.1
click left 177 83
wait 0.1
key Enter
wait 0.1
snapshot save.png
key y
wait 4
snapshot after.png
quit
)";

TEST_F(SetupMenuRun, EditSaveAndComeBackWithTheNewSettings) {
    const korvel_test::ProcessResult r = Play(kScript);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Picture before = Shot("before.png"), setup = Shot("setup.png"), field3 = Shot("field3.png"),
                  grid = Shot("grid.png"), cust = Shot("cust.png"), help = Shot("help.png"), save = Shot("save.png"),
                  after = Shot("after.png");

    // The page: field 1 current (red), the labels beside their bars, the buttons.
    EXPECT_EQ(setup.At(362, 74), Graph::Red);
    EXPECT_EQ(setup.At(202, 150), Graph::DarkGray);
    EXPECT_GT(Count(setup, 0, 146, 180, 156, Graph::White), 0) << "the label of field 4";
    EXPECT_EQ(Count(setup, 361, 66, 420, 76, Graph::White), 0) << "no label runs into field 1";
    EXPECT_EQ(setup.At(442, 251), Graph::LightGray);

    // Two Tabs: field 3 current, field 1 grey again.
    EXPECT_EQ(field3.At(487, 134), Graph::Red);
    EXPECT_EQ(field3.At(362, 74), Graph::DarkGray);
    // The grid square left: latitude and longitude written in their bars.
    EXPECT_GT(Count(grid, 361, 66, 420, 76, Graph::White), 10);
    EXPECT_GT(Count(grid, 541, 66, 600, 76, Graph::White), 10);
    EXPECT_EQ(grid.At(202, 150), Graph::Red) << "field 4 follows field 3";

    // CUST: background red and data yellow in the preview.
    EXPECT_GT(Count(cust, 501, 181, 535, 203, Graph::Red), 400);
    EXPECT_GT(Count(cust, 501, 181, 535, 203, Graph::Yellow), 10);
    EXPECT_EQ(cust.At(442, 251), Graph::LightGray) << "CUST released";

    // HELP: the box with the shipped help for field 4 in light cyan.
    EXPECT_EQ(help.At(320, 235), Graph::Yellow);
    EXPECT_GT(Count(help, 330, 236, 600, 264, Graph::LightCyan), 100);

    EXPECT_EQ(save.At(390, 250), Graph::LightGray);
    EXPECT_GT(Count(save, 394, 256, 506, 263, Graph::Black), 50) << "Save changes ?";

    // Saved: the file holds the new settings.
    const std::vector<std::string> lines = ConfigLines();
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0], "42.50 N");
    EXPECT_EQ(lines[1], "88.33 W");
    EXPECT_EQ(lines[2], "EN52UM");
    EXPECT_EQ(lines[14], "4");
    EXPECT_EQ(lines[15], "14");
    EXPECT_EQ(lines[19], "ON");

    // Back on the run screen: the header as before, and tracking on shows the
    // Az/El panel in the new colours.
    EXPECT_EQ(korvel_test::Region(after, 110, 8, 480, 22), korvel_test::Region(before, 110, 8, 480, 22));
    EXPECT_EQ(Count(before, 604, 1, 638, 23, Graph::Red), 0);
    EXPECT_GT(Count(after, 604, 1, 638, 23, Graph::Red), 300);
    EXPECT_GT(Count(after, 604, 1, 638, 23, Graph::Yellow), 10);
}

}  // namespace
