// SPDX-License-Identifier: GPL-3.0-or-later
// The drawn pointer without a driver: its pixels follow the masks, and the
// screen under it comes back when it is hidden or moved.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "platform/graph/Screen.h"
#include "pointer/MOUSESUB.h"
#include "pointer/Mouse.h"
#include "support/ProgramState.h"

namespace {

std::uint8_t Pattern(int x, int y) { return static_cast<std::uint8_t>((x * 3 + y * 7) % 16); }

class DrawnPointer : public ProgramTest {
protected:
    DrawnPointer() : ProgramTest({.mouse = false}) {}
    void SetUp() override {
        ProgramTest::SetUp();
        korvel_test::StartGraphics();
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x)
                Graph::PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), Pattern(x, y));
        Mouse::InitUnit();
        Rtl::ExitProc = nullptr;
    }
    void TearDown() override {
        Mouse::MouseExit();
        Graph::CloseGraph();
        ProgramTest::TearDown();
    }
    static std::uint8_t Pixel(int x, int y) { return Screen::VisualPixels()[y * 640 + x]; }

    // Every pixel of the screen: the pattern, except the arrow's cell with
    // its corner at (cx, cy) when drawn.
    static int Mismatches(bool drawn, int cx, int cy) {
        int bad = 0;
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x) {
                std::uint8_t want = Pattern(x, y);
                const int col = x - cx, row = y - cy;
                if (drawn && col >= 0 && col < 16 && row >= 0 && row < 16) {
                    const bool screen = (Mouse::CurMouseMask.Mask[row] >> (15 - col)) & 1;
                    const bool pointer = (Mouse::CurMouseMask.Mask[16 + row] >> (15 - col)) & 1;
                    want = static_cast<std::uint8_t>((screen ? want : 0) | (pointer ? 15 : 0));
                }
                if (Pixel(x, y) != want) ++bad;
            }
        return bad;
    }
};

TEST_F(DrawnPointer, PixelsFollowTheMasksAndTheScreenComesBack) {
    ASSERT_FALSE(Mouse::MouseInstalled);
    Mouse::SetMousePosition(100, 120);
    Mouse::ShowMouse();
    EXPECT_TRUE(Mouse::MouseVisible);
    // The hot spot (1, 0) is the tip: the corner is one column left of it.
    EXPECT_EQ(Mismatches(true, 99, 120), 0);
    EXPECT_EQ(Pixel(100, 120), 0);   // outline at the tip
    EXPECT_EQ(Pixel(101, 122), 15);  // inside
    Mouse::HideMouse();
    EXPECT_EQ(Mismatches(false, 0, 0), 0);
    Mouse::SetMousePosition(400, 300);
    Mouse::ShowMouse();
    EXPECT_EQ(Mismatches(true, 399, 300), 0);  // the old place shows the old pixels
    // A show on a shown pointer moves it.
    Mouse::SetMousePosition(200, 40);
    Mouse::ShowMouse();
    EXPECT_EQ(Mismatches(true, 199, 40), 0);
}

TEST_F(DrawnPointer, ANestedHidePointerIsNotDrawn) {
    Mouse::SetMousePosition(300, 200);
    Mouse::ShowMouse();
    Mouse::HideMouse();
    Mouse::HideMouse();
    Mouse::ShowMouse();
    EXPECT_EQ(Mismatches(false, 0, 0), 0);
    Mouse::ShowMouse();
    EXPECT_EQ(Mismatches(true, 299, 200), 0);
}

TEST_F(DrawnPointer, DrawingUnderAHiddenPointerSurvivesTheNextShow) {
    Mouse::SetMousePosition(300, 200);
    Mouse::ShowMouse();
    Mouse::HideMouse();
    Graph::SetViewPort(0, 0, 639, 349, true);
    Graph::PutPixel(305, 205, 15 - Pattern(305, 205));
    Mouse::SetMousePosition(500, 200);
    Mouse::ShowMouse();
    EXPECT_EQ(Pixel(305, 205), 15 - Pattern(305, 205));
}

TEST_F(DrawnPointer, ACellOffTheScreenIsClipped) {
    // At (0, 0) the cell starts one column left of the screen.
    Mouse::SetMousePosition(0, 0);
    Mouse::ShowMouse();
    EXPECT_TRUE(MOUSESUB::MouseReDraw);
    EXPECT_EQ(MOUSESUB::OldImageX, 0);
    EXPECT_EQ(Mismatches(true, -1, 0), 0);
    Mouse::HideMouse();
    EXPECT_EQ(Mismatches(false, 0, 0), 0);
    // Back inside, the images are rebuilt at full size.
    Mouse::SetMousePosition(630, 340);
    Mouse::ShowMouse();
    EXPECT_EQ(Mismatches(true, 629, 340), 0);
    Mouse::SetMousePosition(320, 100);
    Mouse::ShowMouse();
    EXPECT_FALSE(MOUSESUB::MouseReDraw);
    EXPECT_EQ(MOUSESUB::MouseSize, Graph::ImageSize(0, 0, 15, 15));
    EXPECT_EQ(Mismatches(true, 319, 100), 0);
}

TEST_F(DrawnPointer, TheCallersViewportIsKept) {
    Graph::SetViewPort(0, 80, 639, 349, true);
    Graph::MoveTo(12, 34);
    Mouse::SetMousePosition(50, 20);
    Mouse::ShowMouse();
    Graph::ViewPortType vp;
    Graph::GetViewSettings(vp);
    EXPECT_EQ(vp.y1, 80);
    EXPECT_TRUE(vp.Clip);
    EXPECT_EQ(Graph::GetX(), 12);
    EXPECT_EQ(Graph::GetY(), 34);
    // Screen coordinates, though the viewport starts at row 80.
    EXPECT_EQ(Mismatches(true, 49, 20), 0);
}

TEST_F(DrawnPointer, InitAndExitReleaseTheImages) {
    Mouse::SetMousePosition(50, 50);
    Mouse::ShowMouse();
    EXPECT_TRUE(MOUSESUB::MouseBack.allocated());
    Mouse::MouseExit();
    EXPECT_FALSE(Mouse::MouseVisible);
    EXPECT_FALSE(MOUSESUB::MouseBack.allocated());
    EXPECT_FALSE(MOUSESUB::MouseFore.allocated());
    EXPECT_EQ(MOUSESUB::MouseSize, 0u);
    EXPECT_EQ(Mismatches(false, 0, 0), 0);
    Mouse::ShowMouse();
    Mouse::InitMouse();  // hides, then releases
    EXPECT_FALSE(MOUSESUB::MouseMask.allocated());
    EXPECT_EQ(Mismatches(false, 0, 0), 0);
}

}  // namespace
