// SPDX-License-Identifier: GPL-3.0-or-later
// Graph: every drawing primitive at extreme coordinates, in small and edge
// viewports, with clipping on and off, in both modes: ink lands on the
// screen of the active page only, and with clipping on inside the viewport
// only. (A write past a page is caught by the sanitizer build.)
#include <string>
#include <vector>

#include "GraphTestSupport.h"

namespace {

using namespace Graph;

// Coordinate pairs: the ends of the 16-bit range, just off each edge, the
// corners, and plain ones.
constexpr std::pair<std::int16_t, std::int16_t> kFar[] = {
    {-32768, 32767}, {32767, -32768}, {-1, 640}, {640, -1}, {0, 349}, {639, 0}, {5, 5}, {-20000, 5}, {350, 479},
};

// Each primitive, its coordinates made of a and b.
void DrawEverything(std::int16_t a, std::int16_t b) {
    SetColor(White);
    PutPixel(a, b, White);
    for (std::uint16_t style : {SolidLn, DottedLn, UserBitLn}) {
        SetLineStyle(style, 0x1818, NormWidth);
        Line(a, b, b, a);
        Line(a, a, b, b);
        MoveTo(a, b);
        LineTo(b, a);
        Rectangle(a, b, b, a);
    }
    SetLineStyle(SolidLn, 0, NormWidth);
    for (std::uint16_t pattern : {SolidFill, CloseDotFill}) {
        SetFillStyle(pattern, LightCyan);
        Bar(a, b, b, a);
        const PointType triangle[] = {{a, b}, {b, a}, {static_cast<std::int16_t>(a / 2), 32767}};
        FillPoly(3, triangle);
        const PointType bow[] = {{a, a}, {b, b}, {a, b}, {b, a}};
        FillPoly(4, bow);
        FillEllipse(a, b, static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b));  // radii up to 65535
        FillEllipse(a, b, 40, 30);
    }
    for (std::uint16_t horiz : {LeftText, CenterText, RightText}) {
        SetTextJustify(horiz, horiz == CenterText ? CenterText : TopText);
        for (auto [font, size] : {std::pair{DefaultFont, 0}, {DefaultFont, 1}, {DefaultFont, 10}, {SmallFont, 6}}) {
            SetTextStyle(font, HorizDir, static_cast<std::uint16_t>(size));
            OutTextXY(a, b, "Wg|8");
            MoveTo(b, a);
            OutText("Max Freq:");
        }
    }
    SetTextJustify(LeftText, TopText);
    SetTextStyle(DefaultFont, HorizDir, 1);
}

// An image of 70 x 40 put at (a, b) with every operation, and taken back
// from there (which reads only what is on the screen).
void PutImages(std::int16_t a, std::int16_t b, std::vector<std::uint8_t>& image) {
    for (std::uint16_t op : {CopyPut, XORPut, OrPut, AndPut, NotPut}) PutImage(a, b, image.data(), op);
    std::vector<std::uint8_t> back(image.size());
    const auto x2 = static_cast<std::int16_t>(a > 0 ? a - 69 : a + 69),
               y2 = static_cast<std::int16_t>(b > 0 ? b - 39 : b + 39);
    GetImage(a, b, x2, y2, back.data());
}

struct BoundsCase {
    std::int16_t mode;
    bool clip;
};

class GraphBounds : public graph_test::GraphTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(GraphBounds, InkStaysOnTheActivePageAndInsideAClippingViewport) {
    const BoundsCase c = GetParam();
    SetGraphMode(c.mode);
    const int max_x = GetMaxX(), max_y = GetMaxY();
    const std::uint16_t page = c.mode == EGAHi ? 1 : 0;
    struct Port {
        int x1, y1, x2, y2;
    };
    const Port ports[] = {{0, 0, max_x, max_y}, {max_x, max_y, max_x, max_y}, {0, 0, 0, 0}, {200, 100, 299, 149}};

    // A patterned image, taken from a corner of page 0 before anything else is drawn there.
    SetActivePage(0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 70; ++x)
            PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 1 + (x + y) % 15);
    std::vector<std::uint8_t> image(ImageSize(0, 0, 69, 39));
    GetImage(0, 0, 69, 39, image.data());
    ClearDevice();

    for (const Port& port : ports) {
        SetActivePage(page);
        ClearDevice();
        SetViewPort(static_cast<std::int16_t>(port.x1), static_cast<std::int16_t>(port.y1),
                    static_cast<std::int16_t>(port.x2), static_cast<std::int16_t>(port.y2), c.clip);
        ASSERT_EQ(GraphResult(), grOk);
        for (auto [a, b] : kFar) {
            DrawEverything(a, b);
            PutImages(a, b, image);
        }
        ClearViewPort();  // and again after: only the viewport is cleared
        DrawEverything(3, 2);
        SetVisualPage(page);
        const graph_test::Box ink = graph_test::DrawnBox();
        SCOPED_TRACE("viewport " + std::to_string(port.x1) + "," + std::to_string(port.y1) + " " +
                     std::to_string(port.x2) + "," + std::to_string(port.y2));
        ASSERT_FALSE(ink.Empty());
        if (c.clip) {
            EXPECT_GE(ink.x1, port.x1);
            EXPECT_GE(ink.y1, port.y1);
            EXPECT_LE(ink.x2, port.x2);
            EXPECT_LE(ink.y2, port.y2);
        }
        SetVisualPage(0);
        if (page == 1) {
            EXPECT_TRUE(graph_test::DrawnBox().Empty()) << "page 0 was drawn on";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ModesAndClipping, GraphBounds,
                         ::testing::Values(BoundsCase{EGAHi, true}, BoundsCase{EGAHi, false}, BoundsCase{VGAHi, true},
                                           BoundsCase{VGAHi, false}),
                         [](const auto& info) {
                             return std::string(info.param.mode == EGAHi ? "mode1" : "mode2") +
                                    (info.param.clip ? "_clip" : "_noclip");
                         });

}  // namespace
