// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer through the driver: button counts, counted show and hide,
// clamping, press recording, shapes, pages, and the exit chain.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Graph.h"
#include "platform/MouseDrv.h"
#include "platform/Rtl.h"
#include "platform/machine/MouseHost.h"
#include "pointer/DPMIMOUS.h"
#include "pointer/Mouse.h"
#include "support/ProgramState.h"

namespace {

// Drives the Mouse unit against a simulated driver: a test moves the pointer or presses a button
// on the host side, calls Mouse, then compares Mouse's own variables with what MouseHost and
// MouseDrv report. MouseUnit starts graphics before Mouse::InitUnit, because the pointer area is
// taken from the video mode when the mouse is initialised. Nearly all the state is program-wide,
// so the steps within a test build on one another and their order matters. NoDriver repeats the
// start without a driver, and the exit chain test installs the units itself inside a simulated
// program run.
class MouseUnit : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        korvel_test::StartGraphics();
        Mouse::InitUnit();
        // InitUnit links the mouse into the exit chain; emptying the chain keeps that exit
        // procedure out of these tests, which end in TearDown instead.
        Rtl::ExitProc = nullptr;
    }
    void TearDown() override {
        Graph::CloseGraph();
        ProgramTest::TearDown();
    }
    // Asks the driver itself, so a test can tell the position the driver holds from the limited
    // one in MouseX and MouseY.
    static std::pair<int, int> DriverPosition() {
        std::int16_t x = 0, y = 0;
        std::uint16_t buttons = 0;
        MouseDrv::GetPosition(x, y, buttons);
        return {x, y};
    }
};

// YesMouse (two buttons only) is the main program's test of MouseType.
TEST_F(MouseUnit, AnyButtonCountGivesAWorkingPointer) {
    for (const std::uint16_t count : {2, 3, 0xFFFF}) {
        MouseHost::SetButtonCount(count);
        Mouse::InitMouse();
        EXPECT_EQ(Mouse::MouseError, 0);
        EXPECT_TRUE(Mouse::MouseDriver);
        EXPECT_TRUE(Mouse::MouseInstalled) << count;
        // The cast keeps the comparison to the 16 bits: 0xFFFF held in a signed 16-bit variable
        // reads as -1, which would not equal a count of 65535.
        EXPECT_EQ(static_cast<std::uint16_t>(Mouse::MouseType), count);
        // Whatever the count, the pointer shows and reads through the driver.
        Mouse::ShowMouse();
        EXPECT_TRUE(MouseHost::Current().visible) << count;
        MovePointer(200, 100);
        Mouse::ReadMouse();
        EXPECT_EQ(Mouse::MouseX, 200) << count;
        EXPECT_EQ(Mouse::MouseY, 100) << count;
    }
}

TEST_F(MouseUnit, HidesAndShowsNest) {
    // The pointer starts hidden once, so a single show is enough to bring the count to 0.
    EXPECT_EQ(Mouse::MouseState, -1);
    Mouse::ShowMouse();
    EXPECT_EQ(Mouse::MouseState, 0);
    EXPECT_TRUE(Mouse::MouseVisible);
    EXPECT_TRUE(MouseHost::Current().visible);
    Mouse::ShowMouse();  // a shown pointer stays at 0
    EXPECT_EQ(Mouse::MouseState, 0);
    Mouse::HideMouse();
    Mouse::HideMouse();
    Mouse::ShowMouse();
    // From 0, two hides give -2 and one show gives -1: the pointer needs as many shows as it had
    // hides.
    EXPECT_EQ(Mouse::MouseState, -1);
    EXPECT_FALSE(Mouse::MouseVisible);
    EXPECT_FALSE(MouseHost::Current().visible);
    Mouse::ShowMouse();
    EXPECT_TRUE(Mouse::MouseVisible);
    EXPECT_TRUE(MouseHost::Current().visible);
    // 40000 hides are more than a signed 16-bit count can hold. It has to stop at -32767, since
    // wrapping round would turn a deeply hidden pointer into a positive count.
    for (int i = 0; i < 40000; ++i) Mouse::HideMouse();
    EXPECT_EQ(Mouse::MouseState, -32767);
}

TEST_F(MouseUnit, PositionIsLimitedButTheDriverGetsItUnlimited) {
    // Graphics mode 1: the pointer lives in (0, 0)-(639, 349).
    EXPECT_EQ(Mouse::M.MouseAreaX2, 639);
    EXPECT_EQ(Mouse::M.MouseAreaY2, 349);
    // Wider driver limits show what the driver itself was told.
    MouseDrv::SetHorizontalLimits(0, 1000);
    Mouse::SetMousePosition(700, 20);
    EXPECT_EQ(Mouse::MouseX, 639);
    EXPECT_EQ(Mouse::MouseY, 20);
    EXPECT_EQ(DriverPosition(), (std::pair{700, 20}));
    // Each axis is limited on its own: -5 is raised to 0 while 400 is lowered to 349.
    Mouse::SetMousePosition(-5, 400);
    EXPECT_EQ(Mouse::MouseX, 0);
    EXPECT_EQ(Mouse::MouseY, 349);
}

TEST_F(MouseUnit, AreaFollowsTheVideoMode) {
    struct Case {
        bool graphics;
        std::int16_t mode;
        std::int16_t right, bottom;
        bool text;
    };
    // In text mode the limits are 640 and 200 themselves, while in graphics they are the last
    // pixel, such as 639 and 349. The mode number is not used for the text case.
    for (const Case c : {Case{false, 0, 640, 200, true}, Case{true, Graph::EGAHi, 639, 349, false},
                         Case{true, Graph::VGAHi, 639, 479, false}}) {
        if (c.graphics) Graph::SetGraphMode(c.mode);
        else Graph::RestoreCrtMode();
        // The area is worked out here, so a change of video mode takes effect on the pointer only
        // after the mouse is initialised again.
        Mouse::InitMouse();
        EXPECT_EQ(Mouse::M.MouseAreaX1, 0);
        EXPECT_EQ(Mouse::M.MouseAreaY1, 0);
        EXPECT_EQ(Mouse::M.MouseAreaX2, c.right) << c.mode;
        EXPECT_EQ(Mouse::M.MouseAreaY2, c.bottom) << c.mode;
        EXPECT_EQ(Mouse::M.TextMouse, c.text);
        EXPECT_EQ(Mouse::ZeroMouse, !c.text);
        EXPECT_EQ(Mouse::M.MouseHideX1, -1);
    }
}

TEST_F(MouseUnit, AHeldButtonIsOnePressAndASecondButtonAnother) {
    MovePointer(100, 50);
    Button(Mouse::MouseLeftButton, true);
    Mouse::ReadMouse();
    EXPECT_TRUE(Mouse::MouseClicked);
    EXPECT_EQ(Mouse::MouseClickButton, Mouse::MouseLeftButton);
    EXPECT_EQ(Mouse::ClickMouseX, 100);
    EXPECT_EQ(Mouse::ClickMouseY, 50);
    Mouse::MouseClicked = false;  // as the consumers clear it
    MovePointer(120, 60);
    // The button is still down, so its bits do not change: reading updates the position, but the
    // press keeps the place where it began, 100.
    for (int i = 0; i < 3; ++i) Mouse::ReadMouse();
    EXPECT_FALSE(Mouse::MouseClicked);
    EXPECT_EQ(Mouse::MouseX, 120);
    EXPECT_EQ(Mouse::MouseY, 60);
    EXPECT_EQ(Mouse::ClickMouseX, 100);
    Button(Mouse::MouseRightButton, true);
    Mouse::ReadMouse();
    EXPECT_TRUE(Mouse::MouseClicked);
    // The press records the whole set of buttons that are down, not just the new one, so left and
    // right together give 3.
    EXPECT_EQ(Mouse::MouseClickButton, 3);
    EXPECT_EQ(Mouse::ClickMouseX, 120);
    Mouse::MouseClicked = false;
    // Letting go of one of two buttons changes the bits to a non-zero
    // value: that counts as a press of the other.
    Button(Mouse::MouseLeftButton, false);
    Mouse::ReadMouse();
    EXPECT_TRUE(Mouse::MouseClicked);
    EXPECT_EQ(Mouse::MouseClickButton, Mouse::MouseRightButton);
    Mouse::MouseClicked = false;
    // Letting go of all is not a press.
    Button(Mouse::MouseRightButton, false);
    Mouse::ReadMouse();
    EXPECT_FALSE(Mouse::MouseClicked);
    EXPECT_EQ(Mouse::MouseButtons, 0);
}

TEST_F(MouseUnit, ShapesReachTheDriverWithTheirHotSpots) {
    // Shown first, so that the shape change has a visible pointer to bring back and the count can
    // be checked to return to 0.
    Mouse::ShowMouse();
    Mouse::MouseGraphicCursor(Mouse::MouseRightHand);
    MouseHost::View view = MouseHost::Current();
    EXPECT_EQ(view.hot_x, 15);
    EXPECT_EQ(view.hot_y, 7);
    EXPECT_EQ(view.masks[5], 0x0001);       // screen mask row 5
    EXPECT_EQ(view.masks[16 + 6], 0x4FFE);  // pointer mask row 6
    EXPECT_EQ(Mouse::M.MouseGShape, 9);
    EXPECT_TRUE(view.visible);  // shown again after the change
    EXPECT_EQ(Mouse::MouseState, 0);
    Mouse::MouseGraphicCursor(40);  // beyond the table: the last entry
    EXPECT_EQ(Mouse::M.MouseGShape, 18);
    Mouse::MouseGraphicCursor(Mouse::MouseStandard);
    view = MouseHost::Current();
    EXPECT_EQ(view.hot_x, 1);
    EXPECT_EQ(view.hot_y, 0);
    EXPECT_EQ(view.masks[0], 0x9FFF);
    EXPECT_EQ(view.masks[31], 0x0000);
    // Words 0 to 15 are the screen mask and 16 to 31 the pointer mask, so word 24 is pointer row
    // 8.
    EXPECT_EQ(view.masks[24], 0x3FC0);
}

TEST_F(MouseUnit, AreaAndPageGoToTheDriver) {
    Mouse::ShowMouse();
    Mouse::SetMouseArea(100, 80, 300, 339);
    EXPECT_TRUE(MouseHost::Current().visible);
    // The host asks for a point outside the area; getting (100, 339) back shows that the driver
    // was given the new limits.
    MovePointer(0, 400);
    EXPECT_EQ(DriverPosition(), (std::pair{100, 339}));
    // Mouse applies the same area to its own variables: 500 becomes 300 and 10 becomes 80.
    Mouse::SetMousePosition(500, 10);
    EXPECT_EQ(Mouse::MouseX, 300);
    EXPECT_EQ(Mouse::MouseY, 80);
    Mouse::SetMousePage(1);
    EXPECT_EQ(MouseHost::Current().page, 1);
}

// Exit procedures run last-installed first: main, mouse, hook.
std::vector<std::string> exit_log;
// Each procedure puts back the one it found when it was installed. That store is what leads the
// exit run on to the next older procedure.
Rtl::ExitProcedure saved_before_hook = nullptr, saved_before_main = nullptr;

void FirstInstalled() {
    exit_log.push_back(Mouse::MouseVisible ? "first: shown" : "first: hidden");
    Rtl::ExitProc = saved_before_hook;
}

void MainExit() {
    exit_log.push_back(Mouse::MouseVisible ? "main: shown" : "main: hidden");
    Rtl::ExitProc = saved_before_main;
}

TEST_F(MouseUnit, ExitChainRunsMainThenMouseThenHook) {
    exit_log.clear();
    // The fixture has already initialised Mouse, so the state is reset before the units are
    // installed again in the order under test.
    korvel_test::ResetProgramState();
    const int code = korvel_test::RunAsProgram([] {
        saved_before_hook = Rtl::ExitProc;
        Rtl::ExitProc = FirstInstalled;
        DPMIMOUS::InitUnit();
        Mouse::InitUnit();
        saved_before_main = Rtl::ExitProc;
        // Installed after Mouse::InitUnit, so it runs before the mouse's exit procedure and still
        // finds the pointer shown.
        Rtl::ExitProc = MainExit;
        Mouse::ShowMouse();
        Rtl::Halt(0);
    });
    EXPECT_EQ(code, 0);
    // The mouse's exit hid the pointer between the two; the hook chained on.
    EXPECT_EQ(exit_log, (std::vector<std::string>{"main: shown", "first: hidden"}));
    EXPECT_FALSE(MouseHost::Current().visible);
    EXPECT_EQ(Rtl::ExitProc, nullptr);
}

class NoDriver : public ProgramTest {
protected:
    NoDriver() : ProgramTest({.mouse = false}) {}
};

TEST_F(NoDriver, TheHookReportsNoDriverAndTheMouseStaysOff) {
    EXPECT_EQ(DPMIMOUS::DPMIMouseInstall(), 1);
    Mouse::InitUnit();
    Rtl::ExitProc = nullptr;
    EXPECT_EQ(Mouse::MouseError, 1);
    EXPECT_FALSE(Mouse::MouseDriver);
    EXPECT_FALSE(Mouse::MouseInstalled);
    EXPECT_EQ(Mouse::MouseType, 0);
    // Reading and shaping need a driver: nothing changes.
    Mouse::MouseX = 33;
    Mouse::ReadMouse();
    // 33 was planted beforehand: a read that went through would have replaced it with the driver's
    // position.
    EXPECT_EQ(Mouse::MouseX, 33);
    Mouse::MouseGraphicCursor(Mouse::MouseRightHand);
    EXPECT_EQ(Mouse::M.MouseGShape, 0);
    // The standard shape's hot spot is still in place; with a driver, the same call selects shape
    // 9 with its hot spot at 15.
    EXPECT_EQ(Mouse::CurMouseMask.HotX, 1);
}

}  // namespace
