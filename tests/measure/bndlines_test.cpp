// SPDX-License-Identifier: GPL-3.0-or-later
// The band-limit lines: where clicks put them, the band and the readouts
// they give, and that they never go with the picture when it scrolls.
#include <gtest/gtest.h>

#include "engine/WinRol.h"
#include "measure/dbscale.h"
#include "platform/Graph.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

using namespace Varibl;
using korvel_test::PixelOnPage;

int Count(int page, int x, int colour) {
    int n = 0;
    for (int y = 80; y <= 334; ++y) n += PixelOnPage(page, x, y) == colour;
    return n;
}

TEST(PixelRules, FrequencyAndOffsetInBothBands) {
    korvel_test::ResetProgramState();
    struct Case {
        bool wide;
        std::int16_t x, hertz;
    };
    for (const Case& c : {Case{false, 0, 250}, Case{false, 200, 657}, Case{false, 639, 1549}, Case{true, 0, 190},
                          Case{true, 100, 590}, Case{true, 639, 2747}}) {
        WideBnd = c.wide;
        EXPECT_EQ(dbscale::PixelToFreq(c.x), c.hertz) << "wide " << c.wide << " x " << c.x;
    }
    // Narrow band: 49 pixels read 100 Hz (the offset's own factor, not the pixel width).
    WideBnd = false;
    EXPECT_EQ(dbscale::PixelOffset(100, 149), 100);
    EXPECT_EQ(dbscale::PixelOffset(149, 100), 100);
    EXPECT_EQ(dbscale::PixelOffset(0, 639), 1304);
    WideBnd = true;
    EXPECT_EQ(dbscale::PixelOffset(300, 325), 100);
    EXPECT_EQ(dbscale::PixelOffset(325, 300), 100);
}

class BandLines : public ProgramTest {
protected:
    void Left(int x) {
        Mouse::MouseX = static_cast<std::int16_t>(x);
        dbscale::freq();
    }
    void Right(int x) {
        Mouse::MouseX = static_cast<std::int16_t>(x);
        dbscale::freqoffset();
    }
    // The left line is yellow at `left` and nowhere else it has been; the same for the right one in white.
    void ExpectLines(int left, int right) {
        EXPECT_EQ(dbscale::lastMouseXleft, left);
        EXPECT_EQ(dbscale::lastMouseXright, right);
        EXPECT_EQ(Count(0, left, Graph::Yellow), 64) << "left line at " << left;
        EXPECT_EQ(Count(0, right, Graph::White), 64) << "right line at " << right;
        EXPECT_EQ(fq, dbscale::PixelToFreq(static_cast<std::int16_t>(left)));
        EXPECT_EQ(fqoffset, dbscale::PixelToFreq(static_cast<std::int16_t>(right)));
    }
};

// Clicks in order from the start positions 30 and 600.
TEST_F(BandLines, ClicksPlaceTheLinesAtAndBeyondEachOther) {
    RunStarted([&] {
        Left(100);  // with band limits off: the band's lower edge moves, no line
        EXPECT_EQ(fq, 453);
        EXPECT_EQ(Count(0, 100, Graph::Yellow), 0);
        bndlimit = true;
        dbscale::getbndlinemem();
        EXPECT_EQ(fq, 453) << "switching on does not move the band to the lines";
        EXPECT_EQ(fqoffset, 1550);
        EXPECT_EQ(Count(0, 30, Graph::Yellow), 64);
        EXPECT_EQ(Count(0, 600, Graph::White), 64);

        Left(200);
        EXPECT_EQ(Count(0, 30, Graph::Yellow), 0) << "the old place comes back";
        ExpectLines(200, 600);
        Left(600);  // at the right line: the right line stays, the left goes 5 left of it
        ExpectLines(595, 600);
        Left(620);  // right of it: both move
        ExpectLines(615, 620);
        EXPECT_EQ(Count(0, 600, Graph::White), 0);
        Left(639);
        ExpectLines(634, 639);
        Left(100);
        Right(50);  // left of the left line: 5 right of it
        ExpectLines(100, 105);
        Right(639);
        ExpectLines(100, 639);
        Left(636);
        Right(100);  // 5 right of the left line is past the screen: the right line stays at its edge
        ExpectLines(636, 639);
        EXPECT_FALSE(leftbut || rightbut) << "the offset readout ends the measurement";
    });
}

TEST_F(BandLines, ReleasedByNormalOrDroppedByTheScreenClear) {
    RunStarted([&] {
        bndlimit = true;
        dbscale::getbndlinemem();
        Left(300);
        WinRol::ClearScreen_s();
        EXPECT_FALSE(bndlimit);
        EXPECT_EQ(Count(0, 300, Graph::Yellow), 0);
        EXPECT_EQ(Count(0, 600, Graph::White), 0);
    });
}

// On silence the waterfall stays black: after a page flip and its strip
// copies, the columns under the lines hold nothing of them on either page.
TEST_F(BandLines, NeverScrollWithThePicture) {
    RunStarted([&] {
        bndlimit = true;
        dbscale::getbndlinemem();
        Left(200);
        for (int pass = 0; pass < 275; ++pass) f::RunLoopPass();
        ASSERT_TRUE(ItsScrolling);
        EXPECT_EQ(Count(page0 ? 0 : 1, 200, Graph::Yellow), 64) << "drawn again on the shown page";
        EXPECT_EQ(Count(page0 ? 0 : 1, 600, Graph::White), 64);
        Mouse::HideMouse();
        dbscale::eraseleftbndlines();
        dbscale::eraserightbndlines();
        for (int page : {0, 1}) {
            EXPECT_EQ(Count(page, 200, Graph::Yellow), 0) << "page " << page;
            EXPECT_EQ(Count(page, 600, Graph::White), 0) << "page " << page;
        }
    });
}

}  // namespace
