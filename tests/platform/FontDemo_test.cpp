// Both fonts at every size the program uses, written to fonts_demo.png (and
// a three-times enlarged fonts_demo_x3.png) in the working directory.
#include <string>
#include <vector>

#include "GraphTestSupport.h"

namespace {

using namespace Graph;
using graph_test::GraphTest;

// Renders both fonts to the screen, for a person to look at in two PNG files and for a check that
// no printable character comes out blank. The list of font and size pairs drives both tests, so a
// pair added there is drawn in the picture and checked too. DrawDemo works down the screen, each
// part placed below the last, and relies on Graph keeping viewport, colour, font and justification
// between calls.
struct FontSize {
    std::uint16_t font, size;
};

constexpr FontSize kSizesUsed[] = {{DefaultFont, 0}, {DefaultFont, 1}, {SmallFont, 3}, {SmallFont, 4}, {SmallFont, 6}};

// Both ends are included: 33 to 126 gives 94 characters, leaving out the space, which has no ink.
std::string Printable(int from, int to) {
    std::string text;
    for (int c = from; c <= to; ++c) text += static_cast<char>(c);
    return text;
}

// Leaves its viewport set, so that the caller places the caption relative to the button's corner,
// and leaves DarkGray as the colour. Edges are inclusive: w = 15 and h = 11 cover 16 x 12 pixels.
// The dark lines run just inside the white frame, on the right and at the bottom.
void Button(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
    SetViewPort(x, y, x + w, y + h, false);
    SetFillStyle(SolidFill, LightGray);
    Bar(0, 0, w, h);
    SetColor(White);
    Rectangle(0, 0, w, h);
    SetColor(DarkGray);
    Line(w - 1, 1, w - 1, h - 1);
    Line(1, h - 1, w - 1, h - 1);
}

void DrawDemo() {
    SetTextJustify(LeftText, TopText);
    SetColor(White);
    int y = 2;
    for (const FontSize fs : kSizesUsed) {
        SetTextStyle(fs.font, HorizDir, fs.size);
        // Split the character set where a line would run off the screen.
        const std::string all = Printable(33, 126);
        std::size_t start = 0;
        // Each pass takes the longest piece from start that is at most 630 pixels wide; drawn from
        // x = 4 it ends before column 640. The next piece begins where this one stopped, so no
        // character is lost or drawn twice.
        while (start < all.size()) {
            std::size_t end = all.size();
            while (TextWidth(all.substr(start, end - start)) > 630) --end;
            OutTextXY(4, static_cast<std::int16_t>(y), all.substr(start, end - start));
            y += TextHeight("") + 4;
            start = end;
        }
    }
    // Run-screen captions in the small font, rows as the header puts them.
    SetTextStyle(SmallFont, HorizDir, 4);
    SetColor(LightGray);
    const int top = y + 6;
    const char* pairs[][2] = {{"Setup", "& Help"}, {"Playback", "& Filter"}, {"Smooth", "Hamming"},
                              {"Integ", "(20)"}, {"Zoom", "Out"}, {"Color", "Level"}};
    for (int i = 0; i < 6; ++i) {
        OutTextXY(static_cast<std::int16_t>(4 + 51 * i), static_cast<std::int16_t>(top), pairs[i][0]);
        OutTextXY(static_cast<std::int16_t>(4 + 51 * i), static_cast<std::int16_t>(top + 8), pairs[i][1]);
    }
    OutTextXY(320, static_cast<std::int16_t>(top - 3), "Max Freq:");
    OutTextXY(320, static_cast<std::int16_t>(top + 7), "CPU Time:");
    const char* menu[] = {"Find", "Record", "ClrScr", "Exit", "Auto"};
    for (int i = 0; i < 5; ++i) OutTextXY(400, static_cast<std::int16_t>(top + 9 * i), menu[i]);
    SetColor(Yellow);
    OutTextXY(460, static_cast<std::int16_t>(top), "0.3 0.5 1.5 2.7");
    // Function-key buttons with their centred captions, and the store button.
    const int buttons = top + 50;
    for (int i = 0; i < 8; ++i) {
        Button(static_cast<std::int16_t>(10 + 49 * i), static_cast<std::int16_t>(buttons), 15, 11);
        // The colour has to be set after Button, or the caption would come out in its DarkGray.
        SetColor(Black);
        SetTextStyle(SmallFont, HorizDir, 4);
        SetTextJustify(CenterText, CenterText);
        OutTextXY(7, 4, "F" + std::to_string(i + 1));
    }
    Button(420, static_cast<std::int16_t>(buttons), 15, 11);
    SetColor(Red);
    // The loop left the small font and centred text in force; both letters need the default font
    // placed by its top left corner.
    SetTextStyle(DefaultFont, HorizDir, 0);
    SetTextJustify(LeftText, TopText);
    OutTextXY(2, 2, "L");
    OutTextXY(7, 2, "T");
    // Without this, later drawing would stay relative to the last button.
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

TEST_F(GraphTest, EveryPrintableCharacterDrawsAtEverySizeUsed) {
    SetViewPort(100, 100, 199, 199, true);
    for (const FontSize fs : kSizesUsed) {
        SetTextStyle(fs.font, HorizDir, fs.size);
        for (int c = 33; c <= 126; ++c) {
            // Ink left from the character before would hide a blank one.
            ClearViewPort();
            OutTextXY(10, 10, std::string(1, static_cast<char>(c)));
            EXPECT_FALSE(graph_test::DrawnBox(100, 100, 199, 199).Empty())
                << "font " << fs.font << " size " << fs.size << " character '" << static_cast<char>(c) << "'";
        }
    }
}

TEST_F(GraphTest, FontDemoPicture) {
    DrawDemo();
    EXPECT_GT(graph_test::DrawnBox().count, 5000);
    ASSERT_TRUE(Screen::WritePng("fonts_demo.png"));
    const int w = Screen::Width(), h = Screen::Height(), scale = 3;
    // One byte per pixel, row after row. Integer division repeats each screen pixel in a 3 x 3
    // square: columns 0 to 2 of the big picture all read screen column 0.
    std::vector<std::uint8_t> big(static_cast<std::size_t>(w * scale) * static_cast<std::size_t>(h * scale));
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x)
            big[static_cast<std::size_t>(y) * static_cast<std::size_t>(w * scale) + static_cast<std::size_t>(x)] =
                graph_test::Visual(x / scale, y / scale);
    EXPECT_TRUE(Screen::WritePng("fonts_demo_x3.png", big.data(), w * scale, h * scale));
}

}  // namespace
