// SPDX-License-Identifier: GPL-3.0-or-later
// Graph: viewports and clipping, lines and line styles, bars, rectangles,
// filled polygons and ellipses.
#include <string>

#include "GraphTestSupport.h"

namespace {

using namespace Graph;
using graph_test::DrawnBox;
using graph_test::GraphTest;
using graph_test::Visual;

// Drawing and GetPixel use coordinates relative to the viewport, while Visual reads the page in
// screen coordinates, so comparing the two exposes a wrong origin. Local (10, 20) must show up at
// screen (110, 70).
TEST_F(GraphTest, CoordinatesAreRelativeToTheViewport) {
    SetViewPort(100, 50, 199, 149, true);
    PutPixel(0, 0, Red);
    EXPECT_EQ(Visual(100, 50), Red);
    EXPECT_EQ(GetPixel(0, 0), Red);
    // No SetColor comes before this line, so the White expected at both ends is the drawing colour
    // the fixture's InitGraph leaves.
    Line(10, 20, 30, 20);
    EXPECT_EQ(Visual(110, 70), White);
    EXPECT_EQ(Visual(130, 70), White);
    // Local -1 is screen column 99 and local 100 is column 200, one pixel beyond either side of
    // the viewport.
    PutPixel(-1, 0, Red);  // outside the viewport: cut
    PutPixel(100, 0, Red);
    EXPECT_EQ(Visual(99, 50), 0);
    EXPECT_EQ(Visual(200, 50), 0);
    ViewPortType viewport;
    GetViewSettings(viewport);
    EXPECT_EQ(viewport.x1, 100);
    EXPECT_EQ(viewport.y2, 149);
    EXPECT_TRUE(viewport.Clip);
}

// Far off-screen lines and bars with clipping on and off: the viewport cuts
// only with clipping on, the screen edge always, and nothing is written
// outside the page.
struct ClipCase {
    bool clip;
    // Inclusive screen coordinates of the ink: the viewport itself with clipping on, the whole
    // page with it off.
    int expected_x1, expected_y1, expected_x2, expected_y2;
};

class GraphClip : public GraphTest, public ::testing::WithParamInterface<ClipCase> {};

// The bar and the lines are held to the same expected box, so both drawing paths must share one
// idea of the limits.
TEST_P(GraphClip, LinesAndBarsStayInsideTheirLimits) {
    const ClipCase c = GetParam();
    SetViewPort(200, 100, 299, 199, c.clip);
    SetFillStyle(SolidFill, Green);
    Bar(-30000, -30000, 30000, 30000);
    graph_test::Box box = DrawnBox();
    EXPECT_EQ(box.x1, c.expected_x1);
    EXPECT_EQ(box.y1, c.expected_y1);
    EXPECT_EQ(box.x2, c.expected_x2);
    EXPECT_EQ(box.y2, c.expected_y2);
    // The box only records extremes. Comparing the count with its area also proves that the bar
    // has no holes.
    EXPECT_EQ(box.count, box.Width() * box.Height());

    // ClearDevice also puts the viewport back to the full screen, so it has to be set again before
    // the lines are drawn.
    ClearDevice();
    SetViewPort(200, 100, 299, 199, c.clip);
    SetColor(Yellow);
    Line(-32000, -32000, 32000, 32000);  // through the viewport's corner at (0, 0)
    Line(-32000, 50, 32000, 50);
    // Adding the origin's 100 to 32767 gives 32867, too large for a signed 16-bit value, so the
    // shift to screen coordinates needs wider arithmetic before the line is cut.
    Line(50, 32767, 50, -32768);
    box = DrawnBox();
    EXPECT_EQ(box.x1, c.expected_x1);
    EXPECT_EQ(box.y1, c.expected_y1);
    EXPECT_EQ(box.x2, c.expected_x2);
    EXPECT_EQ(box.y2, c.expected_y2);
    // Local row 50 is screen row 150 and local column 50 is screen column 250. These two lines
    // must reach the limit itself, 299 or 639 across and 100 or 0 up.
    EXPECT_EQ(Visual(c.clip ? 299 : 639, 150), Yellow);
    EXPECT_EQ(Visual(250, c.clip ? 100 : 0), Yellow);
}

INSTANTIATE_TEST_SUITE_P(ClipOnAndOff, GraphClip,
                         ::testing::Values(ClipCase{true, 200, 100, 299, 199}, ClipCase{false, 0, 0, 639, 349}));

TEST_F(GraphTest, InvalidViewportIsRefusedAndKeepsTheOldOne) {
    SetViewPort(10, 10, 20, 20, false);
    // Column 640 is one past the last column of the 640-wide screen.
    SetViewPort(10, 10, 640, 20, true);
    EXPECT_EQ(GraphResult(), grError);
    // Here the left edge, 30, lies to the right of the right edge, 20.
    SetViewPort(30, 10, 20, 20, true);
    EXPECT_EQ(GraphResult(), grError);
    ViewPortType viewport;
    GetViewSettings(viewport);
    EXPECT_EQ(viewport.x2, 20);
    // Both refused calls asked for clipping and the accepted one did not. The second refused call
    // also had x2 = 20, so this flag is what tells the old viewport from that one.
    EXPECT_FALSE(viewport.Clip);
}

TEST_F(GraphTest, BarFillsInclusiveEdgesWithoutOutline) {
    SetColor(White);
    SetFillStyle(SolidFill, Red);
    Bar(20, 15, 10, 10);  // corners in either order
    const graph_test::Box box = DrawnBox();
    EXPECT_EQ(box.x1, 10);
    EXPECT_EQ(box.y1, 10);
    EXPECT_EQ(box.x2, 20);
    EXPECT_EQ(box.y2, 15);
    // Columns 10 to 20 are 11 and rows 10 to 15 are 6, as both edges belong to the bar: 66 pixels.
    EXPECT_EQ(box.count, 11 * 6);
    // The drawing colour is White, so a Red corner shows that no outline was drawn over the fill.
    EXPECT_EQ(Visual(10, 10), Red);
    EXPECT_EQ(Visual(20, 15), Red);
}

TEST_F(GraphTest, FillPatternsCloseDotsAndEmpty) {
    SetFillStyle(CloseDotFill, Cyan);
    Bar(0, 0, 15, 7);
    // Rows 0x88, 0x00, 0x22, 0x00 repeating, anchored to the screen.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // Bit 7 is the leftmost pixel: 0x88 sets columns 0 and 4 of eight, 0x22 sets columns 2
            // and 6. At (6, 2) both remainders are 2, so a dot is expected.
            const bool dot = (y % 4 == 0 && x % 4 == 0) || (y % 4 == 2 && x % 4 == 2);
            EXPECT_EQ(Visual(x, y), dot ? Cyan : 0) << x << "," << y;
        }
    // A solid red ground is laid first, because on a black page an empty fill could not be told
    // from no fill at all.
    SetFillStyle(SolidFill, Red);
    Bar(0, 0, 15, 7);
    SetFillStyle(EmptyFill, Red);
    // EmptyFill paints colour 0 and ignores the Red passed with it. Column 8, just outside this
    // bar, must stay Red.
    Bar(0, 0, 7, 7);
    EXPECT_EQ(Visual(3, 3), 0);
    EXPECT_EQ(Visual(8, 3), Red);
    SetFillStyle(12, Red);
    EXPECT_EQ(GraphResult(), grError);
}

TEST_F(GraphTest, RectangleIsAnOutlineInTheCurrentColour) {
    SetColor(LightGreen);
    Rectangle(10, 20, 30, 25);
    const graph_test::Box box = DrawnBox();
    EXPECT_EQ(box.x1, 10);
    EXPECT_EQ(box.y1, 20);
    EXPECT_EQ(box.x2, 30);
    EXPECT_EQ(box.y2, 25);
    // The top and bottom are 21 pixels long, and rows 21 to 24 add one pixel on either side: 50 in
    // all, with the corners counted once.
    EXPECT_EQ(box.count, 2 * 21 + 2 * 4);
    EXPECT_EQ(Visual(30, 25), LightGreen);
    EXPECT_EQ(Visual(20, 22), 0);
}

// Line styles: which of the first 32 pixels of a line are set.
struct StyleCase {
    // The pattern matters for UserBitLn only; the other cases pass 0 and still expect set bits.
    std::uint16_t style, pattern, thickness;
    std::uint16_t expected_bits;
};

class GraphLineStyle : public GraphTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(GraphLineStyle, PatternRunsAlongTheLineFromBit15) {
    const StyleCase c = GetParam();
    SetLineStyle(c.style, c.pattern, c.thickness);
    // Both lines are 32 pixels long, two full turns of the 16-bit pattern, so the wrap from bit 0
    // back to bit 15 is covered.
    Line(10, 5, 41, 5);     // horizontal, left to right
    Line(100, 40, 100, 9);  // vertical, bottom to top
    for (int i = 0; i < 32; ++i) {
        // For 0x1818, pixel 0 takes bit 15 and is off, while pixel 3 takes bit 12 and is on. Pixel
        // 16 starts again at bit 15.
        const bool on = (c.expected_bits >> (15 - i % 16)) & 1;
        EXPECT_EQ(Visual(10 + i, 5), on ? White : 0) << "horizontal pixel " << i;
        EXPECT_EQ(Visual(100, 40 - i), on ? White : 0) << "vertical pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(StylesUsed, GraphLineStyle,
                         ::testing::Values(StyleCase{SolidLn, 0, NormWidth, 0xFFFF},
                                           StyleCase{UserBitLn, 6168, NormWidth, 0x1818},
                                           StyleCase{DottedLn, 0, 0, 0xCCCC}));

TEST_F(GraphTest, RectangleUsesTheLineStyle) {
    SetLineStyle(DottedLn, 0, 0);
    Rectangle(0, 0, 15, 15);
    // The dotted pattern 0xCCCC is two pixels on, two off, so columns 0 and 1 are set, 2 and 3
    // clear, and 4 set again.
    EXPECT_EQ(Visual(0, 0), White);
    EXPECT_EQ(Visual(2, 0), 0);
    EXPECT_EQ(Visual(4, 0), White);
    SetLineStyle(SolidLn, 0, NormWidth);
    ClearDevice();
    Rectangle(0, 0, 15, 15);
    // Four sides of 16 less the four corners shared between them: 60.
    EXPECT_EQ(DrawnBox().count, 60);
}

TEST_F(GraphTest, CurrentPointMovesWithLineTo) {
    SetViewPort(100, 100, 300, 300, true);
    MoveTo(10, 10);
    LineTo(20, 10);
    EXPECT_EQ(GetX(), 20);
    EXPECT_EQ(GetY(), 10);
    LineTo(20, 15);
    EXPECT_EQ(GetY(), 15);
    MoveTo(0, 16);
    EXPECT_EQ(GetX(), 0);
    EXPECT_EQ(GetY(), 16);
    EXPECT_EQ(Visual(110, 110), White);
    EXPECT_EQ(Visual(120, 115), White);
    // The horizontal line covers 11 pixels. The vertical one covers 6 but shares the corner, so it
    // adds 5. Neither MoveTo leaves ink.
    EXPECT_EQ(DrawnBox().count, 11 + 5);
}

TEST_F(GraphTest, ClearViewPortClearsOnlyTheViewportAndHomes) {
    SetFillStyle(SolidFill, Blue);
    Bar(0, 0, 639, 349);
    // Clipping is off on purpose: the clear must keep to the viewport all the same.
    SetViewPort(10, 20, 29, 39, false);
    // The current point is moved off the origin first, or the return to (0, 0) could not be seen.
    MoveTo(5, 7);
    ClearViewPort();
    EXPECT_EQ(GetX(), 0);
    EXPECT_EQ(GetY(), 0);
    EXPECT_EQ(Visual(10, 20), 0);
    EXPECT_EQ(Visual(29, 39), 0);
    EXPECT_EQ(Visual(9, 20), Blue);
    EXPECT_EQ(Visual(30, 39), Blue);
    EXPECT_EQ(Visual(29, 40), Blue);

    ClearDevice();
    EXPECT_TRUE(DrawnBox().Empty());
    ViewPortType viewport;
    GetViewSettings(viewport);
    EXPECT_EQ(viewport.x1, 0);
    EXPECT_EQ(viewport.y2, 349);
}

TEST_F(GraphTest, ColoursAreTakenModuloSixteen) {
    // 0xFFFF is 65535, which leaves 15 modulo 16. In the same way 0x12 is 18 and leaves 2.
    PutPixel(0, 0, 0xFFFF);  // -1: the highest colour
    EXPECT_EQ(Visual(0, 0), 15);
    SetColor(0x12);
    EXPECT_EQ(GetColor(), 2);
}

TEST_F(GraphTest, FillPolyIsFilledAndOutlined) {
    // The help pointer's arrow: a triangle on a stem.
    const PointType arrow[] = {{447, 235}, {453, 229}, {459, 235}, {456, 235},
                               {456, 245}, {450, 245}, {450, 235}, {447, 235}};
    SetColor(White);
    SetFillStyle(SolidFill, LightGray);
    // The count must match the array's length. The last point repeats the first, which closes the
    // outline.
    FillPoly(8, arrow);
    EXPECT_EQ(Visual(453, 233), LightGray);  // inside the head
    EXPECT_EQ(Visual(453, 240), LightGray);  // inside the stem
    EXPECT_EQ(Visual(453, 229), White);      // tip, on the outline
    EXPECT_EQ(Visual(447, 235), White);
    EXPECT_EQ(Visual(456, 245), White);
    EXPECT_EQ(Visual(453, 228), 0);
    EXPECT_EQ(Visual(449, 240), 0);  // beside the stem
    const graph_test::Box box = DrawnBox();
    EXPECT_EQ(box.x1, 447);
    EXPECT_EQ(box.x2, 459);
    EXPECT_EQ(box.y1, 229);
    EXPECT_EQ(box.y2, 245);
}

TEST_F(GraphTest, FillEllipseIsFilledAndOutlined) {
    SetColor(White);
    SetFillStyle(SolidFill, Black);
    // Radii 6 and 4 around (100, 100) put the outermost pixels at columns 94 and 106 and rows 96
    // and 104.
    FillEllipse(100, 100, 6, 4);
    EXPECT_EQ(Visual(94, 100), White);
    EXPECT_EQ(Visual(106, 100), White);
    EXPECT_EQ(Visual(100, 96), White);
    EXPECT_EQ(Visual(100, 104), White);
    EXPECT_EQ(Visual(100, 100), 0);
    SetFillStyle(SolidFill, Red);
    FillEllipse(100, 100, 3, 2);
    EXPECT_EQ(Visual(100, 100), Red);
    EXPECT_EQ(Visual(97, 100), White);
    // The second ellipse lies wholly inside the first, so the box still measures the larger one.
    const graph_test::Box box = DrawnBox();
    EXPECT_EQ(box.x1, 94);
    EXPECT_EQ(box.x2, 106);
    EXPECT_EQ(box.y1, 96);
    EXPECT_EQ(box.y2, 104);
}

}  // namespace
