// SPDX-License-Identifier: GPL-3.0-or-later
// Graph: start-up, modes, results, font registration and the two pages.
#include <array>
#include <vector>

#include "GraphTestSupport.h"

namespace {

using namespace Graph;
using graph_test::GraphTest;
using graph_test::OnPage;

// Calls the Graph unit through its public interface and checks each outcome from two sides: what
// Graph reports and what Screen holds as size, pixels and a generation counter. The plain TEST
// cases set graphics up or close it themselves, while the TEST_F cases start drawing at once and
// leave start-up to the GraphTest fixture. Graph keeps its state between calls, so a case that
// needs graphics off closes it first. Reading the result code clears it, so it is read straight
// after the call it belongs to.
TEST(GraphStart, DetectPicksEgaHighResolution) {
    std::int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grOk);
    EXPECT_EQ(driver, EGA);
    EXPECT_EQ(mode, EGAHi);
    EXPECT_EQ(GetGraphMode(), EGAHi);
    EXPECT_TRUE(Screen::GraphicsMode());
    EXPECT_EQ(Screen::Width(), 640);
    EXPECT_EQ(Screen::Height(), 350);
    EXPECT_EQ(GetMaxX(), 639);
    EXPECT_EQ(GetMaxY(), 349);
    EXPECT_EQ(GetMaxColor(), 15);
    SetActivePage(1);
    EXPECT_EQ(GraphResult(), grOk);
    CloseGraph();
    EXPECT_FALSE(Screen::GraphicsMode());
    EXPECT_EQ(Screen::VisualPixels(), nullptr);
}

TEST(GraphStart, UnknownDriverAndModeAreRefused) {
    // Closing first makes the GraphicsMode checks below mean something: graphics left on by an
    // earlier test would look like a refused InitGraph that had switched it on.
    CloseGraph();
    std::int16_t driver = 77, mode = EGAHi;
    InitGraph(driver, mode, "");
    // The driver argument is overwritten with the error code, so it has to be set again before the
    // next attempt.
    EXPECT_EQ(driver, grNotDetected);
    EXPECT_EQ(GraphResult(), grNotDetected);
    EXPECT_FALSE(Screen::GraphicsMode());

    driver = VGA;
    mode = 9;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grInvalidMode);
    EXPECT_FALSE(Screen::GraphicsMode());

    // EGAHi is a valid mode, but neither InitGraph above succeeded, so the missing start-up is
    // what gets reported.
    SetGraphMode(EGAHi);
    EXPECT_EQ(GraphResult(), grNoInitGraph);
}

TEST(GraphStart, DrawingWithoutGraphicsChangesNothingAndDoesNotCrash) {
    CloseGraph();
    PutPixel(10, 10, White);
    Line(-100, -100, 700, 400);
    Bar(0, 0, 639, 349);
    OutTextXY(10, 10, "text");
    std::array<std::uint8_t, 64> buffer{};
    GetImage(0, 0, 9, 9, buffer.data());
    PutImage(0, 0, buffer.data(), CopyPut);
    EXPECT_EQ(GetPixel(10, 10), 0);
    EXPECT_EQ(Screen::VisualPixels(), nullptr);
    EXPECT_FALSE(Screen::WritePng("never.png"));
}

TEST(GraphStart, SmallFontRegistersBeforeInitGraph) {
    EXPECT_EQ(RegisterBGIfont(SmallFontData()), SmallFont);
    std::array<std::uint8_t, 64> not_a_font{};
    // The return value carries either a font number or an error code, and the same error is also
    // stored for GraphResult.
    EXPECT_EQ(RegisterBGIfont(not_a_font.data()), grInvalidFont);
    EXPECT_EQ(GraphResult(), grInvalidFont);
    EXPECT_EQ(GraphResult(), grOk);  // reading cleared it
    EXPECT_EQ(RegisterBGIfont(nullptr), grInvalidFont);
    EXPECT_EQ(GraphErrorMsg(grInvalidFont), "Invalid font file");
}

TEST_F(GraphTest, ModeTwoIsTallerWithOnePage) {
    SetGraphMode(VGAHi);
    EXPECT_EQ(GraphResult(), grOk);
    EXPECT_EQ(GetGraphMode(), VGAHi);
    EXPECT_EQ(GetMaxY(), 479);
    EXPECT_EQ(Screen::Height(), 480);
    PutPixel(639, 479, Yellow);
    EXPECT_EQ(graph_test::Visual(639, 479), Yellow);
    // This mode has page 0 alone. The refused call must leave the active page as it was, or the
    // next pixel would not show.
    SetActivePage(1);
    EXPECT_EQ(GraphResult(), grError);
    PutPixel(0, 0, Red);  // still page 0
    EXPECT_EQ(graph_test::Visual(0, 0), Red);

    SetGraphMode(5);
    EXPECT_EQ(GraphResult(), grInvalidMode);
    EXPECT_EQ(GetGraphMode(), VGAHi);
}

TEST_F(GraphTest, TextModeAndBackClearsThePagesAndResetsSettings) {
    // One pixel goes on each page, so that a mode change clearing just the active or the shown
    // page would be noticed.
    SetActivePage(1);
    PutPixel(5, 5, Red);
    SetActivePage(0);
    PutPixel(6, 6, Blue);
    SetColor(Green);
    SetViewPort(10, 10, 20, 20, true);
    const std::uint64_t before = Screen::Generation();

    RestoreCrtMode();
    EXPECT_FALSE(Screen::GraphicsMode());
    EXPECT_NE(Screen::Generation(), before);
    // A second snapshot is needed because comparing with the first could not tell whether the
    // return to graphics changed the counter by itself.
    const std::uint64_t in_text = Screen::Generation();

    // GetGraphMode still gives the last graphics mode while the screen is in text mode, so this
    // goes back to 640 by 350.
    SetGraphMode(GetGraphMode());
    EXPECT_TRUE(Screen::GraphicsMode());
    EXPECT_NE(Screen::Generation(), in_text);
    EXPECT_EQ(OnPage(0, 6, 6), 0);
    EXPECT_EQ(OnPage(1, 5, 5), 0);
    EXPECT_EQ(GetColor(), White);
    ViewPortType viewport;
    GetViewSettings(viewport);
    EXPECT_EQ(viewport.x1, 0);
    EXPECT_EQ(viewport.x2, 639);
    EXPECT_EQ(viewport.y2, 349);
    EXPECT_TRUE(viewport.Clip);
}

TEST_F(GraphTest, ResultIsClearedByReadingAndMessagesDiffer) {
    SetActivePage(7);
    EXPECT_EQ(GraphResult(), grError);
    EXPECT_EQ(GraphResult(), grOk);
    const std::int16_t codes[] = {grOk,           grNoInitGraph,    grNotDetected,
                                  grFontNotFound, grInvalidMode,    grError,
                                  grInvalidFont,  grInvalidFontNum, -99};
    std::vector<std::string> messages;
    // Each message is compared with those before it, which covers each pair once. The bare number
    // -99 must also get a text of its own.
    for (const std::int16_t code : codes) {
        const std::string message = GraphErrorMsg(code);
        EXPECT_FALSE(message.empty());
        for (const std::string& other : messages) EXPECT_NE(message, other);
        messages.push_back(message);
    }
}

TEST_F(GraphTest, DrawingReachesTheActivePageOnly) {
    SetActivePage(1);
    SetVisualPage(0);
    const std::uint64_t before = Screen::Generation();
    SetColor(LightRed);
    Line(0, 0, 639, 349);
    SetFillStyle(SolidFill, Cyan);
    Bar(100, 100, 200, 200);
    PutPixel(300, 10, Yellow);
    OutTextXY(400, 20, "hidden");
    EXPECT_EQ(Screen::Generation(), before) << "the visual page did not change";
    EXPECT_TRUE(graph_test::DrawnBox().Empty());

    SetVisualPage(1);
    EXPECT_NE(Screen::Generation(), before);
    // The point (150, 150) lies inside the bar from 100 to 200, and (0, 0) is the start of the
    // line, so each sample shows a different drawing call.
    EXPECT_EQ(graph_test::Visual(150, 150), Cyan);
    EXPECT_EQ(graph_test::Visual(300, 10), Yellow);
    EXPECT_EQ(graph_test::Visual(0, 0), LightRed);

    // Drawing on the shown page shows at once.
    const std::uint64_t shown = Screen::Generation();
    PutPixel(1, 1, White);
    EXPECT_NE(Screen::Generation(), shown);

    // Clearing one page leaves the other.
    SetActivePage(0);
    PutPixel(2, 2, Green);
    SetActivePage(1);
    ClearDevice();
    EXPECT_EQ(OnPage(1, 150, 150), 0);
    EXPECT_EQ(OnPage(0, 2, 2), Green);
}

TEST_F(GraphTest, PaletteIsTheStandardSixteenColours) {
    // Entries are red, green, blue from the high byte down. The upper eight add 0x55 to each
    // channel, as 0x0000AA at 1 becomes 0x5555FF at 9. Entry 6 is the exception: its green is
    // 0x55, giving brown, not 0xAAAA00.
    const std::array<std::uint32_t, 16> expected = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    EXPECT_EQ(Screen::Palette(), expected);
}

}  // namespace
