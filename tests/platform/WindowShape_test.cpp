// SPDX-License-Identifier: GPL-3.0-or-later
// The window's shape: the 640 x 350 screen at 4:3 or with square pixels,
// the size the window opens at, the bars around the picture, and every
// pixel reached by the pointer point that stands on it.
#include <gtest/gtest.h>

#include "platform/backend/sdl/WindowShape.h"

namespace {

using WindowShape::Rect;
using WindowShape::Size;

constexpr Size kEga{640, 350};
constexpr Size kAnyDisplay{1 << 20, 1 << 20};

void ExpectSize(Size got, int width, int height, const char* what) {
    EXPECT_EQ(got.width, width) << what;
    EXPECT_EQ(got.height, height) << what;
}

TEST(WindowShape, TheWindowOpensAtTheScaleOrAtTheLargestThatFits) {
    ExpectSize(WindowShape::Opening(kEga, true, 2, kAnyDisplay), 1280, 960, "scale 2, crt");
    ExpectSize(WindowShape::Opening(kEga, false, 2, kAnyDisplay), 1280, 700, "scale 2, square");
    ExpectSize(WindowShape::Opening(kEga, true, 1, kAnyDisplay), 640, 480, "scale 1, crt");
    // An explicit scale is obeyed even where the display is smaller.
    ExpectSize(WindowShape::Opening(kEga, true, 3, {1366, 740}), 1920, 1440, "scale 3 on a laptop");
    // Without a scale: at most 2, else what fits (a laptop's 1366 x 768 less a panel).
    ExpectSize(WindowShape::Opening(kEga, true, 0, kAnyDisplay), 1280, 960, "fitted, large display");
    ExpectSize(WindowShape::Opening(kEga, false, 0, kAnyDisplay), 1280, 700, "fitted square, large display");
    ExpectSize(WindowShape::Opening(kEga, true, 0, {1366, 740}), 986, 740, "fitted, laptop");
    ExpectSize(WindowShape::Opening(kEga, false, 0, {1366, 740}), 1280, 700, "fitted square, laptop");
    ExpectSize(WindowShape::Opening(kEga, true, 0, {800, 1200}), 800, 600, "fitted, narrow display");
    // A 640 x 480 mode filled the same monitor: its pixels were square.
    ExpectSize(WindowShape::Shown({640, 480}, true), 640, 480, "640 x 480 at crt");
}

TEST(WindowShape, ThePictureKeepsItsShapeInAnyWindow) {
    struct Case {
        Size area;
        bool crt;
        Rect placed;
    } cases[] = {
        {{1280, 960}, true, {0, 0, 1280, 960}},    {{1280, 700}, false, {0, 0, 1280, 700}},
        {{1280, 960}, false, {0, 130, 1280, 700}},  // bars above and below
        {{2000, 960}, true, {360, 0, 1280, 960}},   // bars at the sides
        {{1000, 2000}, true, {0, 625, 1000, 750}}, {{641, 481}, true, {0, 0, 641, 480}},
    };
    for (const Case& c : cases) {
        const Rect got = WindowShape::Placement(c.area, kEga, c.crt);
        EXPECT_EQ(got.x, c.placed.x) << c.area.width << " x " << c.area.height;
        EXPECT_EQ(got.y, c.placed.y) << c.area.width << " x " << c.area.height;
        EXPECT_EQ(got.width, c.placed.width) << c.area.width << " x " << c.area.height;
        EXPECT_EQ(got.height, c.placed.height) << c.area.width << " x " << c.area.height;
    }
}

TEST(WindowShape, EveryPixelIsReachedWhereItIsShown) {
    // Windows at least as large as the picture: every pixel has a point.
    for (const Size area : {Size{1280, 960}, Size{1280, 700}, Size{986, 740}, Size{1001, 777}, Size{640, 480}}) {
        for (bool crt : {true, false}) {
            const Rect placed = WindowShape::Placement(area, kEga, crt);
            int wrong = 0;
            for (int y = 0; y < kEga.height; ++y)
                for (int x = 0; x < kEga.width; ++x) {
                    int wx = 0, wy = 0, px = -1, py = -1;
                    WindowShape::ToArea(placed, kEga, x, y, wx, wy);
                    WindowShape::ToPixel(placed, kEga, wx, wy, px, py);
                    wrong += px != x || py != y;
                }
            EXPECT_EQ(wrong, 0) << area.width << " x " << area.height << (crt ? " crt" : " square");
            // The window's first and last points stand on the picture's corners.
            int px = -1, py = -1;
            WindowShape::ToPixel(placed, kEga, placed.x, placed.y, px, py);
            EXPECT_TRUE(px == 0 && py == 0);
            WindowShape::ToPixel(placed, kEga, placed.x + placed.width - 1, placed.y + placed.height - 1, px, py);
            EXPECT_TRUE(px == 639 && py == 349);
        }
    }
    // At scale 2 crt a pixel is 2 points wide and 960/350 tall: row 1 starts at point 3.
    const Rect placed = WindowShape::Placement({1280, 960}, kEga, true);
    int px = -1, py = -1;
    WindowShape::ToPixel(placed, kEga, 3, 2, px, py);
    EXPECT_EQ(py, 0);
    WindowShape::ToPixel(placed, kEga, 3, 3, px, py);
    EXPECT_EQ(py, 1);
    EXPECT_EQ(px, 1);
    // Points in the bars read as the nearest edge pixel.
    const Rect barred = WindowShape::Placement({2000, 960}, kEga, true);
    WindowShape::ToPixel(barred, kEga, 10, -5, px, py);
    EXPECT_TRUE(px == 0 && py == 0);
    WindowShape::ToPixel(barred, kEga, 1990, 959, px, py);
    EXPECT_TRUE(px == 639 && py == 349);
}

}  // namespace
