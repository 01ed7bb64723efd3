// SPDX-License-Identifier: GPL-3.0-or-later
// Graph: rectangle save and restore, and the PNG of the visual page.
#include <string>
#include <vector>

#include "GraphTestSupport.h"
#include "PngRead.h"
#include "TempDir.h"

namespace {

using namespace Graph;
using graph_test::DrawnBox;
using graph_test::GraphTest;
using graph_test::Visual;

using Buffer = std::vector<std::uint8_t>;

// Returns the image as GetImage lays it out: a 4-byte header, then the rows with two pixels to a
// byte. The corners are relative to the current viewport and the pixels come from the active page.
Buffer Capture(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    // The 0xEE filler reads as colour 14, so bytes GetImage leaves unwritten don't pass for colour
    // 0.
    Buffer buffer(ImageSize(x1, y1, x2, y2), 0xEE);
    GetImage(x1, y1, x2, y2, buffer.data());
    return buffer;
}

// Every pixel a different colour along rows and columns.
void DrawTestCard() {
    // Neighbours differ by 1 across and by 3 down, so an image shifted by one column or one row is
    // noticed. The round-trip and PNG tests repeat this formula and must change along with it.
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                     static_cast<std::uint16_t>((x + 3 * y) % 16));
}

// A plain TEST without the fixture: the sizes are asked for with no screen opened here.
TEST(GraphImageSize, BuffersStayWithinTheirBounds) {
    // A row of 640 pixels takes 320 bytes, so 25 rows and the header make 8004.
    EXPECT_EQ(ImageSize(0, 0, 639, 24), 4u + 320u * 25u);
    EXPECT_LE(ImageSize(0, 0, 639, 24), 16000u);
    EXPECT_LE(ImageSize(0, 75, 639, 79), 3200u);
    EXPECT_LE(ImageSize(0, 0, 120, 101), 12120u);
    // An odd width rounds up to a whole byte: 121 pixels take 61 bytes, and 102 rows with the
    // header make 6226.
    EXPECT_EQ(ImageSize(0, 0, 120, 101), 4u + 61u * 102u);
    EXPECT_EQ(ImageSize(5, 80, 5, 334), 4u + 255u);  // a one-pixel column
    EXPECT_EQ(ImageSize(120, 101, 0, 0), ImageSize(0, 0, 120, 101));
}

TEST_F(GraphTest, ImageHeaderHoldsWidthAndHeightLessOne) {
    const Buffer strip = Capture(0, 0, 639, 24);
    // The header holds two 16-bit words, low byte first: 639 is 0x027F, stored as 0x7F, 0x02.
    EXPECT_EQ(strip[0] | (strip[1] << 8), 639);
    EXPECT_EQ(strip[2] | (strip[3] << 8), 24);
}

TEST_F(GraphTest, GetAndPutImageRoundTripAtOddWidthsAndPlaces) {
    DrawTestCard();
    struct Rect {
        std::int16_t x1, y1, x2, y2, to_x, to_y;
    };
    // The widths are 640, 7 and 1. The odd ones leave the last byte of a row half used, and the
    // second also starts at an odd column.
    for (const Rect r : {Rect{0, 0, 639, 24, 0, 100}, Rect{3, 7, 9, 8, 300, 301}, Rect{10, 10, 10, 30, 0, 0}}) {
        const Buffer saved = Capture(r.x1, r.y1, r.x2, r.y2);
        // The image goes to page 1, so the test card on page 0 survives ClearDevice and can be
        // captured again on the next turn.
        SetActivePage(1);
        ClearDevice();
        PutImage(r.to_x, r.to_y, saved.data(), CopyPut);
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x)
                ASSERT_EQ(graph_test::OnPage(1, r.to_x + x - r.x1, r.to_y + y - r.y1), (x + 3 * y) % 16)
                    << x << "," << y;
        // OnPage has left page 1 visual, and DrawnBox depends on that. The limits are upper
        // bounds, not equalities, because the card's edge pixels may themselves be colour 0.
        const graph_test::Box box = DrawnBox();
        EXPECT_LE(box.x2, r.to_x + r.x2 - r.x1);
        EXPECT_LE(box.y2, r.to_y + r.y2 - r.y1);
        // Both pages go back to 0, or the next Capture would read page 1.
        SetActivePage(0);
        SetVisualPage(0);
    }
}

// Each operation on known pixels: screen 1010, image 0110.
struct OpCase {
    std::uint16_t op;
    std::uint8_t expected;
};

class GraphPutOp : public GraphTest, public ::testing::WithParamInterface<OpCase> {};

TEST_P(GraphPutOp, CombinesImageAndScreen) {
    // The values 0110 and 1010 bring together all four pairs of image and screen bits, so one
    // pixel checks an operation's whole truth table.
    PutPixel(0, 0, 0b0110);
    const Buffer image = Capture(0, 0, 0, 0);
    PutPixel(50, 50, 0b1010);
    PutImage(50, 50, image.data(), GetParam().op);
    EXPECT_EQ(Visual(50, 50), GetParam().expected);
}

// NotPut inverts the image and ignores the screen: 0110 becomes 1001.
INSTANTIATE_TEST_SUITE_P(AllOps, GraphPutOp,
                         ::testing::Values(OpCase{CopyPut, 0b0110}, OpCase{XORPut, 0b1100}, OpCase{OrPut, 0b1110},
                                           OpCase{AndPut, 0b0010}, OpCase{NotPut, 0b1001}));

TEST_F(GraphTest, ImagesAreRelativeToTheViewport) {
    // Drawn while the viewport is still the full screen. Afterwards the same pixel is local (10,
    // 20).
    PutPixel(110, 120, Red);
    SetViewPort(100, 100, 199, 199, true);
    const Buffer image = Capture(10, 20, 10, 20);
    PutImage(50, 50, image.data(), CopyPut);
    EXPECT_EQ(Visual(150, 150), Red);
}

TEST_F(GraphTest, PutImageIsCutAtTheScreenAndAtAClippingViewport) {
    SetFillStyle(SolidFill, Yellow);
    Bar(0, 0, 39, 19);
    const Buffer block = Capture(0, 0, 39, 19);
    ClearDevice();

    PutImage(620, 340, block.data(), CopyPut);
    PutImage(-30, -15, block.data(), CopyPut);
    graph_test::Box box = DrawnBox();
    // At (620, 340) 20 columns and 10 rows of the 40 x 20 block remain. At (-30, -15) its last 10
    // columns and 5 rows remain: 250 pixels together.
    EXPECT_EQ(box.count, 20 * 10 + 10 * 5);
    EXPECT_EQ(Visual(639, 349), Yellow);
    EXPECT_EQ(Visual(9, 4), Yellow);

    ClearDevice();
    SetViewPort(100, 100, 119, 109, true);
    PutImage(10, 5, block.data(), CopyPut);
    box = DrawnBox();
    EXPECT_EQ(box.x1, 110);
    EXPECT_EQ(box.y1, 105);
    EXPECT_EQ(box.x2, 119);
    EXPECT_EQ(box.y2, 109);

    ClearDevice();
    // Without clipping the block runs past the viewport to its full size: 110 + 39 = 149 and 105 +
    // 19 = 124.
    SetViewPort(100, 100, 119, 109, false);
    PutImage(10, 5, block.data(), CopyPut);
    box = DrawnBox();
    EXPECT_EQ(box.x2, 149);
    EXPECT_EQ(box.y2, 124);
}

TEST_F(GraphTest, GetImagePastTheScreenStoresColourZeroThere) {
    SetFillStyle(SolidFill, White);
    Bar(0, 0, 639, 349);
    // The long-term store's last tail strip reaches below the screen.
    const Buffer strip = Capture(0, 330, 639, 354);
    SetActivePage(1);
    PutImage(0, 0, strip.data(), CopyPut);
    // Screen rows 330 to 349 fill image rows 0 to 19. Rows 20 to 24 had no screen behind them and
    // must hold 0.
    EXPECT_EQ(graph_test::OnPage(1, 0, 19), White);
    EXPECT_EQ(graph_test::OnPage(1, 639, 19), White);
    EXPECT_EQ(graph_test::OnPage(1, 0, 20), 0);
    EXPECT_EQ(graph_test::OnPage(1, 639, 24), 0);

    SetActivePage(0);
    SetVisualPage(0);
    const Buffer left = Capture(-3, 0, 2, 0);
    // Pixel data starts after the 4-byte header, with the left pixel in the high half of the byte.
    EXPECT_EQ(left[4], 0x00);  // (-3, -2)
    EXPECT_EQ(left[5], 0x0F);  // (-1, 0)
    EXPECT_EQ(left[6], 0xFF);  // (1, 2)
}

TEST_F(GraphTest, PngHoldsTheVisualPageInTheStandardPalette) {
    DrawTestCard();
    SetActivePage(1);
    // The card has colour 0 at (0, 0), so a PNG taken from the active page would differ there at
    // once.
    PutPixel(0, 0, Yellow);  // on the page not shown
    const korvel_test::TempDir dir;
    const std::string path = (dir.Path() / "visual_page.png").string();
    ASSERT_TRUE(Screen::WritePng(path));
    korvel_test::Picture png;
    ASSERT_TRUE(korvel_test::ReadPng(path, png));
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 350);
    // Each colour number comes back only if its palette entry is the standard one.
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(png.At(x, y), (x + 3 * y) % 16) << x << "," << y;
    // A missing directory has to be reported as false.
    EXPECT_FALSE(Screen::WritePng((dir.Path() / "no-such-dir" / "x.png").string()));
}

}  // namespace
