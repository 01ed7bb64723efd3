// SPDX-License-Identifier: GPL-3.0-or-later
// Graph: text styles, justification and widths in both fonts.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "GraphTestSupport.h"

namespace {

using namespace Graph;
using graph_test::DrawnBox;
using graph_test::GraphTest;

// A font and size together with the blank space its glyphs leave around the capitals of "HIH",
// which the justification checks need to predict where the ink falls.
struct FontCase {
    std::uint16_t font, size;
    // For the small font at size 6 this is 4, so text placed at row 175 shows its first ink on row
    // 179.
    int ink_top;  // rows between a top-justified reference point and the capitals
    int spacing;  // blank columns after a glyph
};

// Runs the justification test once for each FontCase, on a fresh screen.
class GraphJustify : public GraphTest, public ::testing::WithParamInterface<FontCase> {};

// Capitals without descenders, drawn at (320, 175) in every justification.
TEST_P(GraphJustify, InkSitsWhereTheJustificationPutsIt) {
    const FontCase f = GetParam();
    constexpr int x = 320, y = 175;
    SetTextStyle(f.font, HorizDir, f.size);
    // The width includes the blank columns after the last glyph, and the height includes the blank
    // rows of the cell. Justification shifts by these full measures, not by the ink.
    const int width = TextWidth("HIH"), height = TextHeight("HIH");
    // Left and top justification needs no shift, so this drawing serves as the reference for the
    // others.
    SetTextJustify(LeftText, TopText);
    OutTextXY(x, y, "HIH");
    const graph_test::Box home = DrawnBox();
    ASSERT_FALSE(home.Empty());
    EXPECT_EQ(home.x1, x);
    EXPECT_EQ(home.y1, y + f.ink_top);
    EXPECT_LE(home.x2, x + width - 1);

    // The loops rely on the constants being consecutive, with CenterText in the middle of both the
    // horizontal and the vertical range.
    for (std::uint16_t h = LeftText; h <= RightText; ++h) {
        for (std::uint16_t v = BottomText; v <= TopText; ++v) {
            ClearDevice();
            SetTextJustify(h, v);
            OutTextXY(x, y, "HIH");
            const graph_test::Box box = DrawnBox();
            // Halves round down. "HIH" in the bitmap font at size 1 is 24 wide and 8 high, so
            // centring moves it 12 columns left and 4 rows up.
            const int shift_x = h == LeftText ? 0 : h == CenterText ? width / 2 : width;
            const int shift_y = v == TopText ? 0 : v == CenterText ? height / 2 : height;
            EXPECT_EQ(box.x1, home.x1 - shift_x) << "h " << h << " v " << v;
            EXPECT_EQ(box.y1, home.y1 - shift_y) << "h " << h << " v " << v;
            // An equal count shows that the same ink was only moved, not cut or redrawn in another
            // shape.
            EXPECT_EQ(box.count, home.count);
            if (h == CenterText) {
                // The sum of the edges is twice the ink's centre, which avoids half pixels. The
                // blank columns after the last glyph pull the ink left of the true centre, hence
                // the allowance.
                EXPECT_LE(std::abs(box.x1 + box.x2 - 2 * x), 2 * f.spacing);
            } else if (h == RightText) {
                EXPECT_LT(box.x2, x);
                // Right-justified text ends its cell at column x - 1, so the ink stops there or up
                // to the trailing spacing earlier.
                EXPECT_GE(box.x2, x - 1 - f.spacing);
            }
            if (v == CenterText) {
                // The sum is doubled here too, so a difference of 2 means the ink's centre lies at
                // most one row from y.
                EXPECT_LE(std::abs(box.y1 + box.y2 - 2 * y), 2);
            } else if (v == BottomText) {
                EXPECT_LT(box.y2, y);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothFonts, GraphJustify,
                         ::testing::Values(FontCase{DefaultFont, 1, 0, 1}, FontCase{SmallFont, 4, 3, 1},
                                           FontCase{SmallFont, 6, 4, 3}));

// The cell of text drawn at (x, y) left/top, a string of '#' (ink) and '.'
// a row, rows joined by newlines.
std::string InkRows(int x, int y, int width, int height) {
    // Works in screen coordinates and counts any non-zero colour as ink. The last row gets a
    // newline as well, so a string compared with this one must end the same way.
    std::string rows;
    for (int row = y; row < y + height; ++row) {
        for (int col = x; col < x + width; ++col) rows += graph_test::Visual(col, row) != 0 ? '#' : '.';
        rows += '\n';
    }
    return rows;
}

struct GlyphCase {
    std::uint16_t font, size;
    char c;
    // Blank margins are part of the comparison, so these rows also fix the cell's width and
    // height. A change in the metrics fails the test even when the ink is unchanged.
    std::vector<const char*> rows;  // the whole cell, TextWidth by TextHeight
};

// A few glyphs at each size the run screen draws: the bitmap font at size 1
// and its store-button letters at size 0, the small font at 3 (S/N caption
// marks), 4 (captions, scales) and 6 (azimuth and elevation).
const GlyphCase kGlyphs[] = {
    {DefaultFont, 0, 'L', {"#....", "#....", "#....", "#....", "#....", "####."}},
    {DefaultFont, 0, 'T', {"#####.", "..#...", "..#...", "..#...", "..#...", "..#..."}},
    {DefaultFont,
     1,
     'A',
     {"..###...", ".##.##..", "##...##.", "#######.", "##...##.", "##...##.", "##...##.", "........"}},
    {DefaultFont,
     1,
     'g',
     {"........", "........", ".###.##.", "##..##..", "##..##..", ".#####..", "....##..", "#####..."}},
    {DefaultFont,
     1,
     '8',
     {".#####..", "##...##.", "##...##.", ".#####..", "##...##.", "##...##.", ".#####..", "........"}},
    {SmallFont, 3, 'p', {"....", "....", "....", "....", "###.", "#.#.", "##..", "#..."}},
    {SmallFont, 3, 'l', {".", ".", "#", "#", "#", "#", "#", "."}},
    {SmallFont,
     4,
     'A',
     {".....", ".....", ".....", ".##..", "#..#.", "#..#.", "####.", "#..#.", "#..#.", ".....", "....."}},
    {SmallFont,
     4,
     'g',
     {".....", ".....", ".....", ".....", ".....", ".###.", "#..#.", "#..#.", ".###.", "...#.", "###.."}},
    {SmallFont,
     4,
     '5',
     {".....", ".....", ".....", "####.", "#....", "###..", "...#.", "...#.", "###..", ".....", "....."}},
    {SmallFont,
     6,
     '8',
     {".......", ".......", ".......", ".......", ".###...", ".#..#..", "#...#..", ".###...", "#..#...", "#...#..",
      "#...#..", ".#..#..", ".###...", ".......", ".......", "......."}},
    {SmallFont,
     6,
     '-',
     {"......", "......", "......", "......", "......", "......", "......", "......", "......", "####..", "......",
      "......", "......", "......", "......", "......"}},
};

// Compares each glyph's cell with its drawing in kGlyphs. The cell is measured with TextWidth and
// TextHeight, so drawing and measuring must agree.
TEST_F(GraphTest, GlyphsDrawTheirPixelRowsAtEverySizeUsed) {
    SetTextJustify(LeftText, TopText);
    for (const GlyphCase& g : kGlyphs) {
        // The glyphs are drawn at the same place, so the previous one has to be erased first.
        ClearDevice();
        SetTextStyle(g.font, HorizDir, g.size);
        const std::string text(1, g.c);
        OutTextXY(10, 10, text);
        std::string expected;
        // Adds the newline after each row, the last included, to match InkRows.
        for (const char* row : g.rows) expected += std::string(row) + '\n';
        const std::string seen = InkRows(10, 10, TextWidth(text), TextHeight(text));
        EXPECT_EQ(seen, expected) << "font " << g.font << " size " << g.size << " '" << g.c << "'";
        // Nothing drawn outside the cell.
        EXPECT_EQ(DrawnBox().count, static_cast<int>(std::count(expected.begin(), expected.end(), '#')));
    }
}

// The S/N caption's "=" is drawn at size 3, where rounding can merge
// strokes two grid rows apart.
TEST_F(GraphTest, EqualsSignIsTwoStrokesAtEverySmallFontSize) {
    for (const std::uint16_t size : {3, 4, 6}) {
        ClearDevice();
        SetTextStyle(SmallFont, HorizDir, size);
        OutTextXY(10, 10, "=");
        int strokes = 0;
        bool previous_inked = false;
        // At size 6 the cell is 16 rows high and covers rows 10 to 25, so 40 rows take in the
        // whole sign.
        for (int y = 0; y < 40; ++y) {
            const bool inked = !DrawnBox(0, y, 639, y).Empty();
            // A stroke is counted where an inked row follows a blank one. Two bars with a blank
            // row between them give 2; merged bars give 1.
            if (inked && !previous_inked) ++strokes;
            previous_inked = inked;
        }
        EXPECT_EQ(strokes, 2) << "size " << size;
    }
}

TEST_F(GraphTest, EveryPrintableCharacterDrawsAtEverySizeUsed) {
    // A small viewport keeps the 470 drawings cheap: ClearViewPort and the DrawnBox scan deal with
    // 100 x 100 pixels, not the page. ClearDevice would not do here, as it resets the viewport.
    SetViewPort(100, 100, 199, 199, true);
    // The first element names the pair type that the braced ones after it are converted to. Its
    // size is an int, hence the cast below.
    for (const auto& [font, size] :
         {std::pair{DefaultFont, 0}, {DefaultFont, 1}, {SmallFont, 3}, {SmallFont, 4}, {SmallFont, 6}}) {
        SetTextStyle(font, HorizDir, static_cast<std::uint16_t>(size));
        // Starts at 33 because the space, 32, has no ink.
        for (int c = 33; c <= 126; ++c) {
            ClearViewPort();
            // The local point (10, 10) is screen (110, 110), inside the area scanned next.
            OutTextXY(10, 10, std::string(1, static_cast<char>(c)));
            EXPECT_FALSE(DrawnBox(100, 100, 199, 199).Empty())
                << "font " << font << " size " << size << " character '" << static_cast<char>(c) << "'";
        }
    }
}

TEST_F(GraphTest, TextWidthAndHeightFollowFontAndSize) {
    SetTextStyle(DefaultFont, HorizDir, 1);
    // Nine characters of 8 columns make 72. Size 2 doubles both measures.
    EXPECT_EQ(TextWidth("Max Freq:"), 72);
    EXPECT_EQ(TextHeight("x"), 8);
    SetTextStyle(DefaultFont, HorizDir, 2);
    EXPECT_EQ(TextWidth("Max Freq:"), 144);
    EXPECT_EQ(TextHeight("x"), 16);

    SetTextStyle(SmallFont, HorizDir, 4);
    const int width4 = TextWidth("Max Freq:");
    EXPECT_GT(width4, 30);
    EXPECT_LT(width4, 59);  // fits before the readout at x 569
    EXPECT_EQ(TextHeight("x"), 11);
    EXPECT_LT(TextWidth("il"), TextWidth("MW"));  // proportional
    SetTextStyle(SmallFont, HorizDir, 6);
    // Widths scale with the size, 6/4 here and 3/4 below. One pixel is allowed because both the
    // scaled width and the integer division can round.
    EXPECT_LE(std::abs(TextWidth("Max Freq:") - width4 * 3 / 2), 1);
    SetTextStyle(SmallFont, HorizDir, 3);
    EXPECT_LE(std::abs(TextWidth("Max Freq:") - width4 * 3 / 4), 1);
    EXPECT_EQ(TextWidth(""), 0);
}

TEST_F(GraphTest, InkStaysWithinTheTextWidth) {
    for (const std::uint16_t size : {3, 4, 6}) {
        ClearDevice();
        SetTextStyle(SmallFont, HorizDir, size);
        OutTextXY(10, 10, "Playback & Filter");
        const graph_test::Box box = DrawnBox();
        EXPECT_GE(box.x1, 10);
        // The last inked column must lie before 10 plus the width, so text placed right after this
        // one cannot run into it.
        EXPECT_LT(box.x2, 10 + TextWidth("Playback & Filter")) << "size " << size;
    }
}

TEST_F(GraphTest, SmallFontCaptionsFitRowsNineToTenPixelsApart) {
    SetTextStyle(SmallFont, HorizDir, 4);
    SetTextJustify(LeftText, TopText);
    // Clipping is off, so text that starts above the viewport is cut by the screen edge only.
    SetViewPort(0, 0, 639, 79, false);
    SetColor(LightGray);
    // Size 4 leaves three blank rows above its capitals, so a cell starting at row -3 puts their
    // tops on row 0.
    OutTextXY(510, -3, "Max Freq:");
    const graph_test::Box first = DrawnBox();
    EXPECT_EQ(first.y1, 0);  // visible although drawn above the screen
    EXPECT_LE(first.y2, 7);
    OutTextXY(510, 7, "CPU Time:");
    // The scan starts below the first caption's ink, so only the second is measured. Its cell
    // starts at row 7 and its capitals at row 10.
    const graph_test::Box second = DrawnBox(0, first.y2 + 1, 639, 79);
    EXPECT_EQ(second.y1, 10);
    EXPECT_EQ(second.y2, 15);  // capitals six rows high

    // Menu rows nine apart: descenders stay clear of the next row's capitals.
    ClearDevice();
    // ClearDevice has reset the viewport, but the old one also began at (0, 0), so these
    // coordinates still mean the same place.
    OutTextXY(100, 40, "gpqy");
    OutTextXY(100, 49, "HEFT");
    // Row 51 is the last before the capitals of "HEFT", which start at 49 + 3 = 52. The box
    // therefore holds "gpqy" alone, and its 11-row cell ends at row 50.
    const graph_test::Box next = DrawnBox(0, 0, 639, 51);
    EXPECT_EQ(next.y1, 45);  // x-height from row 5
    EXPECT_LE(next.y2, 51);
    EXPECT_EQ(DrawnBox(0, 52, 639, 60).y1, 52);
}

TEST_F(GraphTest, TinyBitmapFontFitsTheStoreButton) {
    // The origin is (0, 64), so text at local row 2 starts on screen row 66.
    SetViewPort(0, 64, 15, 75, false);
    SetTextStyle(DefaultFont, HorizDir, 0);
    SetTextJustify(LeftText, TopText);
    SetColor(Red);
    OutTextXY(2, 2, "L");
    const graph_test::Box l = DrawnBox();
    // The "L" is 5 columns wide with its last column blank. Its ink covers columns 2 to 5, column
    // 6 stays empty, and the "T" starts at 7.
    OutTextXY(7, 2, "T");
    // This box covers both letters, so its right and lower edges are the limits of the pair.
    const graph_test::Box both = DrawnBox();
    EXPECT_EQ(l.x1, 2);
    EXPECT_EQ(l.y1, 66);
    EXPECT_LT(l.x2, 6);  // a blank column before the T
    EXPECT_GE(l.Width(), 4);
    EXPECT_GE(l.Height(), 5);
    EXPECT_LE(l.Height(), 7);
    EXPECT_LE(both.x2, 13);  // inside the button's face
    EXPECT_LE(both.y2, 73);
    EXPECT_EQ(TextWidth("LT"), TextWidth("L") + TextWidth("T"));
}

TEST_F(GraphTest, OutTextMovesTheCurrentPointOnlyWhenLeftJustified) {
    SetTextStyle(SmallFont, HorizDir, 4);
    MoveTo(20, 30);
    SetTextJustify(LeftText, TopText);
    // Starts at the current point (20, 30) and moves it right by the text's width; the row stays
    // as it was.
    OutText("Zoom");
    EXPECT_EQ(GetX(), 20 + TextWidth("Zoom"));
    EXPECT_EQ(GetY(), 30);
    // Continues where "Zoom" ended, so the two calls together must stay within the width of
    // "ZoomOut".
    OutText("Out");
    const graph_test::Box box = DrawnBox();
    EXPECT_EQ(box.x1, 20);
    EXPECT_LT(box.x2, 20 + TextWidth("ZoomOut"));
    SetTextJustify(CenterText, TopText);
    // The current point is read back first, because the two left-justified texts have moved it
    // from 20.
    const int x = GetX();
    OutText("In");
    EXPECT_EQ(GetX(), x);
}

TEST_F(GraphTest, ClippingCutsTextAtTheViewportEdge) {
    SetTextStyle(DefaultFont, HorizDir, 1);
    // The viewport is 12 columns by 4 rows while "HHH" takes 24 by 8, so the right edge cuts
    // through the second letter and the lower edge through the middle of the row.
    SetViewPort(100, 100, 111, 103, true);
    OutTextXY(0, 0, "HHH");
    const graph_test::Box box = DrawnBox();
    EXPECT_EQ(box.x1, 100);
    EXPECT_EQ(box.x2, 111);
    EXPECT_EQ(box.y2, 103);
}

TEST_F(GraphTest, TextSettingsAndTheirErrors) {
    // These values differ from the ones passed in the refused calls below, so a partly applied
    // setting would show.
    SetTextStyle(SmallFont, HorizDir, 6);
    SetTextJustify(RightText, CenterText);
    TextSettingsType settings;
    GetTextSettings(settings);
    EXPECT_EQ(settings.Font, SmallFont);
    EXPECT_EQ(settings.CharSize, 6);
    EXPECT_EQ(settings.Horiz, RightText);
    EXPECT_EQ(settings.Vert, CenterText);

    SetTextStyle(1, HorizDir, 4);  // a font that was never linked in
    EXPECT_EQ(GraphResult(), grFontNotFound);
    // Number 11 is not a font number at all, so its error differs from that of font 1, which is
    // valid but not registered.
    SetTextStyle(11, HorizDir, 4);
    EXPECT_EQ(GraphResult(), grInvalidFontNum);
    SetTextStyle(DefaultFont, 1, 1);  // vertical text is not offered
    EXPECT_EQ(GraphResult(), grError);
    SetTextJustify(3, TopText);
    EXPECT_EQ(GraphResult(), grError);
    // The call for vertical text named a valid font and size. Had it been applied in part, Font
    // would now be DefaultFont and CharSize 1.
    TextSettingsType after;
    GetTextSettings(after);
    EXPECT_EQ(after.Font, SmallFont);
    EXPECT_EQ(after.CharSize, 6);
    EXPECT_EQ(after.Horiz, RightText);
}

}  // namespace
