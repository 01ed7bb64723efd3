// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse driver: reset, counted show and hide, limits and clamping, the
// button-count hook, and the pointer as the backends draw it.
#include <gtest/gtest.h>

#include <vector>

#include "MachineFixture.h"
#include "platform/Graph.h"
#include "platform/MouseDrv.h"
#include "platform/machine/Clock.h"
#include "platform/machine/MouseHost.h"

namespace {

// Checks the mouse from both sides: MouseDrv is what a program calls, and MouseHost holds the
// state from which the pointer is drawn. Input enters through the fixture's MovePointer and Button
// or through driver calls, and comes back through GetPosition or the host's current View.
// MouseDriver tests begin just after a Reset, so they start with a centred, hidden pointer and two
// buttons. The last test needs no machine, since DrawPointer works on the View and pixel buffer it
// is given.
class MouseDriver : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        std::int16_t buttons = 0;
        // Reset answers -1 when a driver is there and 0 when not. The base SetUp has to come
        // first, and an ASSERT stops the test if there is no mouse to work with.
        ASSERT_EQ(MouseDrv::Reset(buttons), -1);
        ASSERT_EQ(buttons, 2);
    }
    static MouseHost::View View() { return MouseHost::Current(); }
    // Each call is a real driver read: it costs one poll and uses up a pending short click, whose
    // buttons are dropped here. Tests about buttons call GetPosition themselves.
    static std::pair<int, int> Position() {
        std::int16_t x = 0, y = 0;
        std::uint16_t buttons = 0;
        MouseDrv::GetPosition(x, y, buttons);
        return {x, y};
    }
};

TEST_F(MouseDriver, ResetCentresAndHides) {
    EXPECT_TRUE(MouseDrv::Present());
    EXPECT_FALSE(View().visible);
    // Text mode at reset: the driver's 640 x 200 screen.
    EXPECT_EQ(Position(), (std::pair{320, 100}));
    MouseDrv::SetPosition(-5, 900);
    EXPECT_EQ(Position(), (std::pair{0, 199}));
}

TEST_F(MouseDriver, ResetInGraphicsModeTakesTheWholeScreen) {
    const std::pair<std::int16_t, std::int16_t> modes[] = {{Graph::EGA, Graph::EGAHi}, {Graph::VGA, Graph::VGAHi}};
    for (auto [graph_driver, mode] : modes) {
        Graph::InitGraph(graph_driver, mode, "");
        ASSERT_EQ(Graph::GraphResult(), Graph::grOk);
        std::int16_t buttons = 0;
        // The reset in SetUp was made in text mode, so another is needed after InitGraph for the
        // driver to take the new screen size. In EGAHi the bottom row is 349 and the centre row
        // 175; in VGAHi they are 479 and 240.
        MouseDrv::Reset(buttons);
        const int bottom = Graph::GetMaxY();
        EXPECT_EQ(Position(), (std::pair{320, (bottom + 1) / 2})) << mode;
        MouseDrv::SetPosition(1000, 1000);
        EXPECT_EQ(Position(), (std::pair{639, bottom})) << mode;
        Graph::CloseGraph();
    }
}

// The pointer is visible while the counter is 0, and Reset puts it at -1. The calls below take it
// through 0, 0, -1, -2, -1 and 0, so after two hides it needs two shows.
TEST_F(MouseDriver, ShowAndHideAreCounted) {
    MouseDrv::Show();
    EXPECT_TRUE(View().visible);
    MouseDrv::Show();  // stays at 0: one hide hides again
    MouseDrv::Hide();
    EXPECT_FALSE(View().visible);
    MouseDrv::Hide();
    MouseDrv::Show();
    EXPECT_FALSE(View().visible);
    MouseDrv::Show();
    EXPECT_TRUE(View().visible);
    std::int16_t buttons = 0;
    MouseDrv::Reset(buttons);
    EXPECT_FALSE(View().visible);
}

TEST_F(MouseDriver, PositionStaysWithinTheLimits) {
    MouseDrv::SetHorizontalLimits(0, 639);
    MouseDrv::SetVerticalLimits(0, 349);
    MouseDrv::SetPosition(700, 20);
    EXPECT_EQ(Position(), (std::pair{639, 20}));
    // A host movement is clamped just as SetPosition is.
    MovePointer(-40, 400);
    EXPECT_EQ(Position(), (std::pair{0, 349}));
    // Limits in either order; the pointer is pulled inside at once.
    MouseDrv::SetHorizontalLimits(300, 100);
    MouseDrv::SetVerticalLimits(80, 339);
    // The pointer stood at (0, 349); the ranges are now 100 to 300 and 80 to 339, so it moves to
    // the nearest corner without any mouse movement.
    EXPECT_EQ(Position(), (std::pair{100, 339}));
    MovePointer(640, 0);
    EXPECT_EQ(Position(), (std::pair{300, 80}));
}

TEST_F(MouseDriver, ButtonsAndShapeReachTheView) {
    Button(2, true);
    std::int16_t x = 0, y = 0;
    std::uint16_t buttons = 0;
    MouseDrv::GetPosition(x, y, buttons);
    // Buttons are reported as bits: button 2 alone reads as 2, and buttons 1 and 2 together as 3.
    EXPECT_EQ(buttons, 2);
    std::array<std::uint16_t, 32> masks{};
    masks[0] = 0x1234;
    masks[16] = 0x8000;
    MouseDrv::SetGraphicsShape(15, 7, masks);
    MouseDrv::SetDisplayPage(1);
    auto view = View();
    EXPECT_EQ(view.hot_x, 15);
    EXPECT_EQ(view.hot_y, 7);
    EXPECT_EQ(view.masks, masks);
    EXPECT_EQ(view.page, 1);
}

TEST_F(MouseDriver, AClickShorterThanOneReadStillReadsAsDownOnce) {
    // A host click whose press and release arrive between two reads.
    Button(2, true);
    Button(1, true);
    Button(1, false);
    std::int16_t x = 0, y = 0;
    std::uint16_t buttons = 0;
    MouseDrv::GetPosition(x, y, buttons);
    // The press of button 1 is kept until a read has reported it, although the button is already
    // up; otherwise a program that reads seldom would miss the click.
    EXPECT_EQ(buttons, 3);
    MouseDrv::GetPosition(x, y, buttons);
    EXPECT_EQ(buttons, 2) << "released on the next read";
    Button(2, false);
    MouseDrv::GetPosition(x, y, buttons);
    EXPECT_EQ(buttons, 0);
}

TEST_F(MouseDriver, ReadingThePositionIsAPoll) {
    const auto before_us = Clock::Now_us();
    Position();
    Position();
    EXPECT_EQ(Clock::Now_us() - before_us, 2000);
}

TEST_F(MouseDriver, ButtonCountHook) {
    for (std::uint16_t count : {3, 0xFFFF}) {
        MouseHost::SetButtonCount(count);
        std::int16_t buttons = 0;
        EXPECT_EQ(MouseDrv::Reset(buttons), -1);
        // The driver hands the count over in a signed 16-bit variable, where 0xFFFF appears as -1,
        // so it is cast back before comparing.
        EXPECT_EQ(static_cast<std::uint16_t>(buttons), count);
    }
}

class NoMouse : public MachineTest {
protected:
    NoMouse() : MachineTest({.mouse = false}) {}
};

TEST_F(NoMouse, TheDriverIsAbsent) {
    // Starts at 7 so that the 0 expected below shows Reset writes the count even without a driver.
    std::int16_t buttons = 7;
    EXPECT_FALSE(MouseDrv::Present());
    EXPECT_EQ(MouseDrv::Reset(buttons), 0);
    EXPECT_EQ(buttons, 0);
    MouseDrv::Show();
    EXPECT_FALSE(MouseHost::Current().visible);
}

// Each pixel becomes (pixel AND screen mask) XOR pointer mask, with the leftmost pixel in the top
// bit of the word. Cell pixel 0 is blacked and inverted to 15, pixel 1 is blacked to 0, and pixel
// 2 is kept and inverted to 6 ^ 15. They land in screen columns 1 to 3.
TEST(MousePointer, ScreenMaskAndsPointerMaskXors) {
    MouseHost::View view;
    view.visible = true;
    view.x = 2;
    view.y = 1;
    view.hot_x = 1;
    view.hot_y = 1;
    view.masks.fill(0xFFFF);  // keep the screen everywhere
    for (int row = 16; row < 32; ++row) view.masks[row] = 0;
    view.masks[0] = 0x3FFF;   // row 0: first two pixels to black
    view.masks[16] = 0xA000;  // row 0: pixels 0 and 2 XOR white
    const int width = 4, height = 2;
    std::vector<std::uint8_t> pixels(width * height, 6);
    // The 16 x 16 cell reaches past this 4 x 2 buffer to the right and below, so drawing has to
    // clip it.
    MouseHost::DrawPointer(view, pixels.data(), width, height);
    // The cell's corner is at (1, 0): row 0 of the cell is screen row 0.
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{6, 15, 0, 6 ^ 15, 6, 6, 6, 6}));
    view.visible = false;
    std::vector<std::uint8_t> untouched(width * height, 6);
    MouseHost::DrawPointer(view, untouched.data(), width, height);
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(width * height, 6));
}

}  // namespace
