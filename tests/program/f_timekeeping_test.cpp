// SPDX-License-Identifier: GPL-3.0-or-later
// Time keeping of the run loop: time marks and their spacing, the date
// redrawn on a new hour, and the Az/El update spread over five passes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "display/MenuSt.h"
#include "platform/Dos.h"
#include "platform/Graph.h"
#include "program/f.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

using namespace Varibl;
using korvel_test::PixelOnPage;

TEST(InsertZeros, DigitsOfATimeMark) {
    struct Case {
        const char *hour, *minute, *second;
        bool seconds;
        const char* digits;
    };
    for (const Case& c : {Case{"24", " 5", " 0", false, "2405"}, Case{"24", " 5", " 0", true, "240500"},
                          Case{" 7", "42", " 5", false, "0742"}, Case{" 7", "42", " 5", true, "074205"},
                          Case{"25", "00", "00", false, "0100"},
                          Case{"48", " 0", "59", true,
                               "00"
                               "0059"},
                          Case{" 0", " 0", " 0", false, "0000"}}) {
        addsec = c.seconds;
        EXPECT_EQ(f::InsertZeros(c.hour, c.minute, c.second), c.digits) << c.hour << ":" << c.minute << ":" << c.second;
    }
    addsec = false;
}

class TimeKeeping : public ProgramTest {
protected:
    TimeKeeping() : ProgramTest(korvel_test::MachineOptions{.start = "2026-12-21T09:30:00"}) {}
    void SetUp() override {
        ProgramTest::SetUp();
        korvel_test::StartGraphics();
        MenuSt::setdatawindow();
        Graph::SetColor(Graph::Yellow);
    }
    void TearDown() override {
        Graph::CloseGraph();
        ProgramTest::TearDown();
    }

    // What `draw` puts into a rectangle of a cleared page 1, then page 1
    // cleared again and page 0 active; colours row after row.
    static std::vector<int> Drawn(const std::function<void()>& draw, int x1, int y1, int x2, int y2) {
        Graph::SetActivePage(1);
        Graph::ClearDevice();
        draw();
        std::vector<int> pixels = Region(1, x1, y1, x2, y2);
        Graph::SetActivePage(1);  // reading made the shown page active
        Graph::ClearDevice();
        Graph::SetActivePage(0);
        MenuSt::setdatawindow();
        return pixels;
    }
    static std::vector<int> Region(int page, int x1, int y1, int x2, int y2) {
        std::vector<int> pixels;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) pixels.push_back(PixelOnPage(page, x, y));
        return pixels;
    }
    static void Small(int vx1, int vy1, int vx2, int vy2, int x, int y, const std::string& text, std::uint16_t colour) {
        Graph::SetViewPort(static_cast<std::int16_t>(vx1), static_cast<std::int16_t>(vy1),
                           static_cast<std::int16_t>(vx2), static_cast<std::int16_t>(vy2), true);
        Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
        Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
        Graph::SetColor(colour);
        Graph::OutTextXY(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), text);
    }

    // The minute changes, one a call of TimeCk1 from 09:00:30, that wrote a
    // mark at row `line`.
    static std::vector<int> MarkedChanges(std::int16_t integ, std::int16_t line, int changes) {
        IntegLimit = integ;
        LineCnt = line;
        TimeHackLimit = 0;
        Dos::SetTime(9, 0, 30, 0);
        LastMin = 0;
        std::vector<int> marked;
        for (int i = 1; i <= changes; ++i) {
            Graph::SetColor(Graph::Yellow);
            Graph::PutPixel(36, LineCnt, Graph::Black);
            Dos::SetTime(static_cast<std::uint16_t>(9 + i / 60), static_cast<std::uint16_t>(i % 60), 30, 0);
            f::TimeCk1();
            if (PixelOnPage(0, 36, 80 + LineCnt) == Graph::Yellow) marked.push_back(i);
        }
        return marked;
    }
};

// Marks every minute for a fast waterfall (not while the row is 7 or less),
// every tenth minute for IntegLimit 10-99, every hour for 100-999; a change
// that finds a slow waterfall at row 7 is marked and starts the count again.
// The first change is also a new hour: its mark follows the date's redraw.
TEST_F(TimeKeeping, TimeMarksComeAtTheSpacingOfTheLineRate) {
    struct Case {
        std::int16_t integ, line;
        int changes;
        std::vector<int> marked;
    };
    const Case cases[] = {
        {1, 20, 5, {1, 2, 3, 4, 5}}, {1, 8, 2, {1, 2}},     {9, 7, 3, {}},
        {20, 20, 25, {11, 21}},      {20, 7, 3, {1, 2, 3}}, {99, 100, 12, {11}},
        {100, 20, 130, {61, 121}},   {999, 7, 2, {1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkedChanges(c.integ, c.line, c.changes), c.marked) << "IntegLimit " << c.integ << " row " << c.line;
}

TEST_F(TimeKeeping, ANewMinuteAsksForTheAzElReadout) {
    Dos::SetTime(9, 30, 10, 0);
    LastMin = 30;
    f::TimeCk1();
    EXPECT_FALSE(NewTimeWritten);
    EXPECT_EQ(TimeHackLimit, 0);
    Dos::SetTime(9, 31, 0, 0);
    f::TimeCk1();
    EXPECT_TRUE(NewTimeWritten);
    EXPECT_EQ(LastMin, 31);
    EXPECT_EQ(TimeHackLimit, 1);
}

// At 07:42:05 the mark reads 0742Z left of the waterfall, with a tick at the
// row; with seconds 074205Z at the right edge.
TEST_F(TimeKeeping, TimeMarkTextAndTick) {
    Dos::SetTime(7, 42, 5, 0);
    LineCnt = 40;
    f::WriteTimeHackInDisplay();
    EXPECT_EQ(Region(0, 0, 111, 30, 119),
              Drawn([] { Small(0, 111, 30, 119, 0, -1, "0742Z", Graph::Yellow); }, 0, 111, 30, 119));
    EXPECT_EQ(Region(0, 31, 120, 41, 120), std::vector<int>(11, Graph::Yellow));
    EXPECT_EQ(PixelOnPage(0, 42, 120), Graph::Black);

    addsec = true;
    LineCnt = 60;
    Graph::SetColor(Graph::LightCyan);
    f::WriteTimeHackInDisplay();
    EXPECT_EQ(Region(0, 599, 131, 639, 139),
              Drawn([] { Small(599, 131, 639, 139, 0, -1, "074205Z", Graph::LightCyan); }, 599, 131, 639, 139));
    EXPECT_EQ(Region(0, 588, 140, 598, 140), std::vector<int>(11, Graph::LightCyan));
    EXPECT_EQ(PixelOnPage(0, 31, 140), Graph::Black);
}

// The date field "21 Dec 26" is drawn again on both pages when the hour
// changes, and only then; the shown page stays active.
TEST_F(TimeKeeping, TheDateIsRedrawnOnBothPagesOnANewHour) {
    const auto field = [](int page) { return Region(page, 577, 52, 637, 60); };
    const std::vector<int> date = Drawn(
        [] {
            Graph::SetFillStyle(Graph::SolidFill, Graph::LightGray);
            Graph::Bar(577, 52, 637, 60);
            Small(576, 51, 637, 60, 5, -1, "21 Dec 26", Graph::Black);
        },
        577, 52, 637, 60);
    const auto scribble = [] {
        for (std::uint16_t page : {0, 1}) {
            Graph::SetActivePage(page);
            Graph::SetViewPort(0, 0, 639, 349, true);
            Graph::SetFillStyle(Graph::SolidFill, Graph::Magenta);
            Graph::Bar(570, 45, 639, 65);
        }
    };
    page0 = false;
    view = 1;
    hid = 0;
    Dos::SetTime(9, 59, 50, 0);
    LastMin = 59;
    lasthour = 9;
    scribble();
    Graph::SetActivePage(1);
    f::TimeCk1();
    EXPECT_EQ(PixelOnPage(0, 600, 55), Graph::Magenta);
    EXPECT_EQ(PixelOnPage(1, 600, 55), Graph::Magenta);

    Dos::SetTime(10, 0, 0, 0);
    f::TimeCk1();
    EXPECT_EQ(lasthour, 10);
    EXPECT_EQ(field(0), date);
    EXPECT_EQ(field(1), date);
    EXPECT_EQ(PixelOnPage(0, 575, 50), Graph::White) << "the field's raised frame";
    Graph::SetViewPort(0, 0, 639, 349, true);
    Graph::PutPixel(300, 200, Graph::Cyan);
    EXPECT_EQ(PixelOnPage(1, 300, 200), Graph::Cyan) << "the shown page 1 is active again";
    EXPECT_FALSE(page0);
}

// Four passes of calculation, the readout at the fifth.
TEST_F(TimeKeeping, TheAzElReadoutIsWrittenAtTheFifthStep) {
    TrackONOff = MoonOrObject = true;
    NewTimeWritten = true;
    for (std::int16_t step = 1; step <= 4; ++step) {
        f::GoWriteAzEl();
        EXPECT_EQ(AzElStep, step);
        EXPECT_EQ(PixelOnPage(0, 603, 0), Graph::Black);
    }
    f::GoWriteAzEl();
    EXPECT_EQ(AzElStep, 0);
    EXPECT_FALSE(NewTimeWritten);
    EXPECT_EQ(PixelOnPage(0, 603, 0), Graph::DarkGray);
    EXPECT_EQ(PixelOnPage(1, 603, 0), Graph::DarkGray);
}

class RunLoopTimeKeeping : public ProgramTest {
protected:
    RunLoopTimeKeeping() : ProgramTest(korvel_test::MachineOptions{.start = "2026-12-22T12:00:59"}) {}
};

// The steps run one a pass while the row is above the last one; a minute
// change in the middle restarts nothing: the running update finishes and
// takes the new minute's request with it.
TEST_F(RunLoopTimeKeeping, AzElStepsOneAPassAndAMinuteChangeRestartsNothing) {
    RunStarted([&] {
        AzElFlag = TrackONOff = MoonOrObject = true;
        NewTimeWritten = true;
        LineCnt = 100;
        for (std::int16_t pass = 1; pass <= 4; ++pass) {
            f::RunLoopPass();
            EXPECT_EQ(AzElStep, pass);
        }
        EXPECT_EQ(LastMin, 1) << "the minute changed at the third pass";
        f::RunLoopPass();
        EXPECT_EQ(AzElStep, 0);
        EXPECT_FALSE(NewTimeWritten);
        f::RunLoopPass();
        EXPECT_EQ(AzElStep, 0);

        // Not at the last row: the pass that flips the pages comes first.
        NewTimeWritten = true;
        LineCnt = scrnsize;
        f::RunLoopPass();
        EXPECT_EQ(AzElStep, 0);
        f::RunLoopPass();
        EXPECT_EQ(AzElStep, 1);
    });
}

// The clock is drawn every pass, and on the page a flip shows.
TEST_F(RunLoopTimeKeeping, TheClockFollowsAPageFlip) {
    RunStarted([&] {
        TODflag = true;
        LineCnt = scrnsize;
        f::RunLoopPass();
        ASSERT_FALSE(page0);
        EXPECT_EQ(PixelOnPage(1, 483, 40), Graph::DarkGray);
        EXPECT_EQ(PixelOnPage(0, 483, 40), Graph::DarkGray);
        EXPECT_EQ(HourZ, 12);
        EXPECT_EQ(MinuteZ, 0);
    });
}

}  // namespace
