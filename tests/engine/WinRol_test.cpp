// SPDX-License-Identifier: GPL-3.0-or-later
// Pages and scrolling: the strip copies and flips of the run loop's last
// steps, the rows they carry, and the screen clear.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/MenuSt.h"
#include "engine/WinRol.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "platform/graph/Screen.h"
#include "platform/machine/MouseHost.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

using namespace Varibl;
using Pixels = std::vector<std::uint8_t>;

// Colour of a pixel of waterfall line n (n counts every line drawn).
std::uint8_t LineColour(int n, int x) { return static_cast<std::uint8_t>(1 + (n * 7 + x / 40) % 15); }

class Pages : public ProgramTest {
protected:
    using ProgramTest::ProgramTest;
    void SetUp() override {
        ProgramTest::SetUp();
        korvel_test::StartGraphics();
        Mouse::InitUnit();
        Rtl::ExitProc = nullptr;
        WinRol::loadPIF();
        WinRol::ConfigDataWindow();
        MenuSt::PlotScale();
        MenuSt::setdatawindow();
    }
    void TearDown() override {
        Graph::CloseGraph();
        ProgramTest::TearDown();
    }

    static Pixels Snap(std::uint16_t page) {
        Graph::SetVisualPage(page);
        const std::uint8_t* p = Screen::VisualPixels();
        Pixels copy(p, p + 640 * 350);
        Graph::SetVisualPage(static_cast<std::uint16_t>(view));
        return copy;
    }
    // Screen row of data row r.
    static const std::uint8_t* Row(const Pixels& page, int r) { return page.data() + (80 + r) * 640; }

    // One pass: a line at LineCnt (drawn only with the gate open), then the
    // run loop's steps 17-19.
    void Pass(bool complete = true) {
        if (DelayGateOpen) {
            for (std::int16_t x = 0; x < 640; ++x) Graph::PutPixel(x, LineCnt, LineColour(lines_, x));
            row_of_line_.push_back(LineCnt);
        }
        ++lines_;
        LastSteps(complete);
    }
    static void LastSteps(bool complete = true) {
        if (LineCnt > lastlinemidwindow && complete && DelayGateOpen) WinRol::writetohiddenpage();
        if (LineCnt >= scrnsize && complete && DelayGateOpen) {
            WinRol::FlipPage();
            ItsScrolling = true;
        }
        if (complete && DelayGateOpen) LineCnt = static_cast<std::int16_t>(LineCnt + 1);
    }

    int lines_ = 0;
    std::vector<int> row_of_line_;
};

TEST_F(Pages, GeometryOfTheDataWindow) {
    struct Case {
        std::int16_t low;
        std::int16_t lastmid, firstbot, datalines, endof;
    };
    // Ten rows a scroll step: ten strips of 25 rows. Twenty: twenty strips of 12.
    for (const Case c : {Case{10, 249, 250, 25, 34}, Case{20, 239, 240, 12, 31}}) {
        SCOPED_TRACE(c.low);
        menusize = 0;
        scrnsize = lastlinemidwindow = firstlineofbotwind = 0;
        WinRol::windowwidth = WinRol::datalines = WinRol::startof = WinRol::endof = 0;
        WinRol::firstbyte = WinRol::firstlineonhiddenpage = 7;
        lowwindowsize = c.low;
        WinRol::loadPIF();
        EXPECT_EQ(menusize, 80);
        EXPECT_EQ(WinRol::windowwidth, 640);
        EXPECT_EQ(scrnsize, 260);
        WinRol::ConfigDataWindow();
        EXPECT_EQ(scrnsize, 259);
        EXPECT_EQ(lastlinemidwindow, c.lastmid);
        EXPECT_EQ(firstlineofbotwind, c.firstbot);
        EXPECT_EQ(WinRol::datalines, c.datalines);
        EXPECT_EQ(WinRol::startof, c.low);
        EXPECT_EQ(WinRol::endof, c.endof);
        EXPECT_EQ(WinRol::firstbyte, 0);
        EXPECT_EQ(WinRol::firstlineonhiddenpage, 1);
    }
}

TEST_F(Pages, FillingCopyingAndTheFirstFlip) {
    const Pixels hidden_start = Snap(1);
    for (int i = 0; i < 250; ++i) Pass();
    EXPECT_EQ(LineCnt, 250);
    EXPECT_EQ(WinRol::startof, 10);  // no copy while filling
    EXPECT_EQ(Snap(1), hidden_start);

    Pass();  // row 250: the first strip, rows 10-34 to 0-24
    EXPECT_EQ(WinRol::startof, 35);
    EXPECT_EQ(WinRol::firstbyte, 25);
    {
        const Pixels shown = Snap(0), hidden = Snap(1);
        for (int r = 0; r < 25; ++r)
            EXPECT_TRUE(std::equal(Row(shown, r + 10), Row(shown, r + 10) + 640, Row(hidden, r))) << r;
        EXPECT_TRUE(std::equal(Row(hidden, 25), Row(hidden, 25) + 640, Row(hidden_start, 25)));
    }

    for (int i = 0; i < 8; ++i) Pass();  // rows 251-258
    EXPECT_EQ(LineCnt, 259);
    EXPECT_EQ(onpage, 0);
    for (std::size_t i = 0; i < SNbins.size(); ++i) SNbins[i] = static_cast<std::int16_t>(i);
    const Pixels old_shown_before = Snap(0);
    Pass();  // row 259: the tenth strip, then the flip
    EXPECT_TRUE(ItsScrolling);
    EXPECT_EQ(onpage, 1);
    EXPECT_EQ(view, 1);
    EXPECT_EQ(hid, 0);
    EXPECT_FALSE(page0);
    EXPECT_EQ(LineCnt, 250);
    EXPECT_EQ(WinRol::startof, 10);  // the strip sequence starts again
    EXPECT_EQ(WinRol::firstbyte, 0);
    const Pixels visual(Screen::VisualPixels(), Screen::VisualPixels() + 640 * 350);
    // The shown page: the old rows 10-259 in rows 0-249 (row 259 drawn in the same
    // pass), an empty bottom window, the header untouched.
    Pixels old_shown = old_shown_before;
    for (std::int16_t x = 0; x < 640; ++x) old_shown[(80 + 259) * 640 + x] = LineColour(lines_ - 1, x);
    const Pixels shown = Snap(1), old_page = Snap(0);
    EXPECT_EQ(visual, shown);
    for (int r = 0; r < 250; ++r)
        EXPECT_TRUE(std::equal(Row(shown, r), Row(shown, r) + 640, Row(old_shown, r + 10))) << "row " << r;
    for (int r = 250; r < 260; ++r)
        EXPECT_TRUE(std::all_of(Row(shown, r), Row(shown, r) + 640, [](std::uint8_t p) { return p == 0; })) << r;
    EXPECT_TRUE(std::equal(shown.begin(), shown.begin() + 80 * 640, old_page.begin()));
    // The old page's bottom window is cleared for its next turn.
    for (int r = 250; r < 260; ++r)
        EXPECT_TRUE(std::all_of(Row(old_page, r), Row(old_page, r) + 640, [](std::uint8_t p) { return p == 0; })) << r;
    // S/N entries move up with their rows.
    for (int i = 0; i < 250; ++i) EXPECT_EQ(SNbins[i], i + 10);
    for (int i = 250; i < 260; ++i) EXPECT_EQ(SNbins[i], 0);
    EXPECT_EQ(SNbins[260], 260);
    // The next line lands at row 250 of the page now shown.
    Pass();
    const Pixels next = Snap(1);
    EXPECT_EQ(Row(next, 250)[0], LineColour(lines_ - 1, 0));
    EXPECT_EQ(Row(Snap(0), 250)[0], 0);
}

TEST_F(Pages, FlipsAlternateEveryTenLines) {
    std::vector<int> flips_at;
    std::int16_t last_onpage = 0;
    for (int i = 0; i < 300; ++i) {
        Pass();
        if (onpage != last_onpage) {
            flips_at.push_back(lines_);
            last_onpage = onpage;
            EXPECT_EQ(view, onpage % 2);
            EXPECT_EQ(hid, 1 - onpage % 2);
            EXPECT_EQ(page0, onpage % 2 == 0);
            EXPECT_EQ(MouseHost::Current().page, view);
        }
    }
    EXPECT_EQ(flips_at, (std::vector<int>{260, 270, 280, 290, 300}));
    // After five flips page 1 shows the last 250 lines, the oldest at row 0;
    // rows 250-259 are empty (the next line goes there).
    ASSERT_EQ(view, 1);
    const Pixels shown = Snap(1);
    for (int r = 0; r < 250; ++r) EXPECT_EQ(Row(shown, r)[45], LineColour(300 - 250 + r, 45)) << r;
    EXPECT_EQ(Row(shown, 250)[45], 0);
}

TEST_F(Pages, AClosedGateOrAnIncompleteAverageHoldsEverything) {
    for (int i = 0; i < 255; ++i) Pass();
    ASSERT_EQ(LineCnt, 255);
    const std::int16_t startof = WinRol::startof;
    const Pixels hidden = Snap(1);
    DelayGateOpen = false;
    for (int i = 0; i < 20; ++i) Pass();
    EXPECT_EQ(LineCnt, 255);
    EXPECT_EQ(WinRol::startof, startof);
    EXPECT_EQ(Snap(1), hidden);
    DelayGateOpen = true;
    for (int i = 0; i < 4; ++i) Pass();
    ASSERT_EQ(LineCnt, 259);
    const std::int16_t before = WinRol::startof;
    for (int i = 0; i < 19; ++i) Pass(false);  // an average still running
    EXPECT_EQ(LineCnt, 259);
    EXPECT_EQ(WinRol::startof, before);
    EXPECT_EQ(onpage, 0);
    DelayGateOpen = false;  // the gate closing on the last row holds the flip too
    Pass(true);
    EXPECT_EQ(onpage, 0);
    EXPECT_EQ(LineCnt, 259);
    DelayGateOpen = true;
    Pass(true);
    EXPECT_EQ(onpage, 1);
    EXPECT_EQ(LineCnt, 250);
}

TEST_F(Pages, ScreenClearStartsAgainOnPageZero) {
    for (int i = 0; i < 265; ++i) Pass();
    ASSERT_EQ(view, 1);
    AzElFlag = true;
    for (const bool setup : {false, true}) {
        ConfigSetupPerformed = setup;
        NewTimeWritten = false;
        WinRol::ClearScreen_s();
        EXPECT_EQ(view, 0);
        EXPECT_EQ(hid, 1);
        EXPECT_TRUE(page0);
        EXPECT_EQ(onpage, 0);
        EXPECT_EQ(LineCnt, setup ? 0 : -1);
        EXPECT_TRUE(NewTimeWritten);
        EXPECT_EQ(WinRol::startof, 10);
        EXPECT_TRUE(YesMouse);
        EXPECT_EQ(Mouse::MouseState, 0);
        EXPECT_TRUE(MouseHost::Current().visible);
        Graph::ViewPortType vp;
        Graph::GetViewSettings(vp);
        EXPECT_EQ(vp.y1, 80);
        const Pixels zero = Snap(0), one = Snap(1);
        EXPECT_TRUE(std::equal(zero.begin(), zero.begin() + 80 * 640, one.begin()));
        EXPECT_TRUE(std::all_of(Row(zero, 0), Row(zero, 260), [](std::uint8_t p) { return p == 0; }));
        EXPECT_NE(zero[8 * 640 + 615], 0);  // the Az/El outline
    }
    // The clear runs inside a pass; its row advance follows, so the next
    // line goes to row 0, or to row 1 after the setup menu's clear.
    for (const bool setup : {false, true}) {
        ConfigSetupPerformed = setup;
        WinRol::ClearScreen_s();
        LastSteps();
        Pass();
        EXPECT_EQ(row_of_line_.back(), setup ? 1 : 0);
    }
}

class PagesWithoutDriver : public Pages {
protected:
    PagesWithoutDriver() : Pages({.mouse = false}) {}
};

TEST_F(PagesWithoutDriver, TheDrawnPointerGoesWithTheShownPage) {
    for (int i = 0; i < 259; ++i) Pass();
    Mouse::SetMousePosition(320, 150);
    Mouse::ShowMouse();
    const Pixels with_pointer = Snap(0);
    Mouse::HideMouse();
    const Pixels without = Snap(0);
    Mouse::ShowMouse();
    ASSERT_NE(with_pointer, without);
    Pass();  // the flip
    ASSERT_EQ(view, 1);
    const Pixels old_page = Snap(0), shown = Snap(1);
    // The old page keeps no trace of the pointer; the new one has it.
    for (int y = 150; y < 166; ++y)
        for (int x = 319; x < 335; ++x) EXPECT_EQ(old_page[y * 640 + x], without[y * 640 + x]) << x << "," << y;
    EXPECT_EQ(shown[150 * 640 + 321], 0);   // the arrow's outline at the tip
    EXPECT_EQ(shown[152 * 640 + 321], 15);  // and its inside
}

}  // namespace
