// SPDX-License-Identifier: GPL-3.0-or-later
// The synchronous gate in the real program, run headless on the simulated
// receiver: the set-up window filled by keys and by clicks, what it shows,
// the screen under it, and a waterfall that grows only in open periods.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/Graph.h"
#include "support/PngRead.h"
#include "support/ProgramState.h"
#include "support/ScriptedRun.h"
#include "support/Subprocess.h"
#include "support/TempDir.h"

namespace {

using korvel_test::Picture;

class SyncGate : public ScriptedRun {
protected:
    SyncGate() : ScriptedRun("korvel-sync-gate") {}
    // Runs `script` to its "quit" and checks the run ended in order.
    void Run(const std::string& script) {
        const korvel_test::ProcessResult r = Play(script);
        ASSERT_FALSE(r.timed_out);
        ASSERT_EQ(r.exit_code, 0) << r.err;
    }
};

// Waterfall rows holding a line (on the simulated receiver every line has ink).
int RowsDrawn(const Picture& p) {
    int rows = 0;
    for (int y = 80; y < 340; ++y) {
        bool ink = false;
        for (int x = 0; x < 640 && !ink; ++x) ink = p.At(x, y) != Graph::Black;
        rows += ink;
    }
    return rows;
}

// Inside a field's focus frame: x1..x2 of rows 41-52.
constexpr int kOpenX1 = 10, kOpenX2 = 57, kClosedX1 = 62, kClosedX2 = 110;

// A count as the graphics library draws it in a field: small font, centred
// at (x, 45) on the blue face.
std::vector<int> FieldText(const std::string& text, int x, std::uint16_t colour, int x1, int x2) {
    korvel_test::StartGraphics();
    Graph::SetFillStyle(Graph::SolidFill, Graph::Blue);
    Graph::Bar(static_cast<std::int16_t>(x1), 41, static_cast<std::int16_t>(x2), 52);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::SetColor(colour);
    Graph::OutTextXY(static_cast<std::int16_t>(x), 45, text);
    std::vector<int> pixels;
    for (int y = 41; y <= 52; ++y)
        for (int xx = x1; xx <= x2; ++xx)
            pixels.push_back(Graph::GetPixel(static_cast<std::int16_t>(xx), static_cast<std::int16_t>(y)));
    Graph::CloseGraph();
    return pixels;
}

// Yellow dots along the top edge of a field's focus frame.
int FocusDots(const Picture& p, int x1, int x2) {
    int dots = 0;
    for (int x = x1; x <= x2; ++x) dots += p.At(x, 40) == Graph::Yellow;
    return dots;
}

TEST_F(SyncGate, FilledByKeysTheWaterfallGrowsFourRowsInSix) {
    Run("wait 15\nsnapshot before.png\n"
        "click left 20 4\nwait 0.5\nsnapshot empty.png\n"
        "type 4\nwait 0.2\nsnapshot typed.png\nkey Tab\ntype 2\nwait 0.2\nsnapshot filled.png\n"
        "key Enter\nwait 0.2\nsnapshot after.png\n"
        "wait 30\nsnapshot gated.png\nquit\n");
    const Picture before = Shot("before.png"), empty = Shot("empty.png"), typed = Shot("typed.png");
    const Picture filled = Shot("filled.png");
    const Picture after = Shot("after.png"), gated = Shot("gated.png");

    // The window in the top left corner: white outline, grey face, cyan title and hint bars.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{120, 0}, std::pair{0, 101}, std::pair{120, 101}})
        EXPECT_EQ(empty.At(x, y), Graph::White) << x << "," << y;
    EXPECT_EQ(empty.At(1, 1), Graph::LightGray);
    EXPECT_EQ(empty.At(119, 100), Graph::LightGray);
    EXPECT_EQ(empty.At(111, 16), Graph::Cyan);
    EXPECT_EQ(empty.At(111, 74), Graph::Cyan);
    EXPECT_EQ(empty.At(121, 50), before.At(121, 50)) << "nothing drawn right of the window";

    // Unset counts show "?"; the open field has the focus frame.
    EXPECT_EQ(Region(empty, kOpenX1, 41, kOpenX2, 52), FieldText("?", 32, Graph::White, kOpenX1, kOpenX2));
    EXPECT_EQ(Region(empty, kClosedX1, 41, kClosedX2, 52), FieldText("?", 87, Graph::White, kClosedX1, kClosedX2));
    EXPECT_GT(FocusDots(empty, 9, 58), 20);
    EXPECT_EQ(FocusDots(empty, 61, 111), 0);

    // The first edit draws the texts in white, the "?" of the unset count gone; from the
    // second on they are yellow, the colour of the focus frame drawn last. The frame went with Tab.
    EXPECT_EQ(Region(typed, kOpenX1, 41, kOpenX2, 52), FieldText("4", 32, Graph::White, kOpenX1, kOpenX2));
    EXPECT_EQ(Region(typed, kClosedX1, 41, kClosedX2, 52), FieldText("", 87, Graph::White, kClosedX1, kClosedX2));
    EXPECT_EQ(Region(filled, kOpenX1, 41, kOpenX2, 52), FieldText("4", 32, Graph::Yellow, kOpenX1, kOpenX2));
    EXPECT_EQ(Region(filled, kClosedX1, 41, kClosedX2, 52), FieldText("2", 87, Graph::Yellow, kClosedX1, kClosedX2));
    EXPECT_EQ(FocusDots(filled, 9, 58), 0);
    EXPECT_GT(FocusDots(filled, 61, 111), 20);

    // Closed again, the corner is as it was: header and the waterfall rows under it.
    // The level meter and its numbers (x < 100, y < 27) show the fresh audio.
    EXPECT_EQ(Region(after, 0, 27, 120, 101), Region(before, 0, 27, 120, 101));
    EXPECT_EQ(Region(after, 100, 0, 120, 26), Region(before, 100, 0, 120, 26));

    // 15 s before the window drew about 30 rows; the 60 blocks of 30 s with
    // the gate at 4 open, 2 closed draw 40.
    EXPECT_NEAR(RowsDrawn(before), 30, 1);
    EXPECT_NEAR(RowsDrawn(gated) - RowsDrawn(after), 40, 1);
}

TEST_F(SyncGate, FilledByClicksOneInTwoThenClrAllEveryBlock) {
    // A press right on a release reads as the button held: the clicks are apart.
    Run("wait 5\nclick left 20 4\nwait 0.2\n"
        "click left 30 46\ntype 1\nwait 0.1\nclick left 80 46\ntype 1\nwait 0.2\nsnapshot filled.png\n"
        "click left 30 87\nwait 0.2\nsnapshot start.png\n"
        "wait 20\nsnapshot gated.png\n"
        "click left 20 4\nwait 0.2\nclick left 80 87\nwait 0.2\nsnapshot cleared.png\n"
        "wait 10\nsnapshot free.png\nquit\n");
    const Picture filled = Shot("filled.png");
    EXPECT_EQ(Region(filled, kOpenX1, 41, kOpenX2, 52), FieldText("1", 32, Graph::Yellow, kOpenX1, kOpenX2));
    EXPECT_EQ(Region(filled, kClosedX1, 41, kClosedX2, 52), FieldText("1", 87, Graph::Yellow, kClosedX1, kClosedX2));
    EXPECT_GT(FocusDots(filled, 61, 111), 20) << "the click gave the closed field the focus";

    // 40 blocks at 1 open, 1 closed draw 20 rows; after Clr All 20 blocks draw 20.
    EXPECT_NEAR(RowsDrawn(Shot("gated.png")) - RowsDrawn(Shot("start.png")), 20, 1);
    EXPECT_NEAR(RowsDrawn(Shot("free.png")) - RowsDrawn(Shot("cleared.png")), 20, 1);
}

}  // namespace
