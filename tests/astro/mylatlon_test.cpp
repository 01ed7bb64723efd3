// SPDX-License-Identifier: GPL-3.0-or-later
// Station location texts and grid squares, and the controller readout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "AstroTestUtil.h"
#include "astro/mylatlon.h"
#include "platform/Graph.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

// Degrees are signed with north and west positive, so "33.87 S" gives -33.87 and "151.21 E" gives
// -151.21.
struct PositionText {
    const char* text;
    const char* stored;  // the field text kept
    double degrees;
};

class LocationText : public ProgramTest {};

TEST_F(LocationText, SignsByTheLetterAfterTheFirstSpace) {
    const std::vector<PositionText> latitudes = {
        {"41.52 N", "41.52 N", 41.52},
        {"33.87 S", "33.87 S", -33.87},
        {"41.52", "41.52", 41.52},  // no letter: north
        {"12.5 X", "12.5 X", 12.5},
        {"x S", "x S", 0.0},                           // no number: 0
        {"45.123456789 S", "45.1234567", 45.1234567},  // cut to 10: the S is lost
        {"", "", 0.0},
    };
    for (const PositionText& c : latitudes) {
        // 99 is no expected result, so the cases that expect 0, such as "x S" and the empty text,
        // pass only if the call writes the 0 itself.
        Varibl::rawulatd = 99;
        mylatlon::RemoveNS(c.text);
        EXPECT_EQ(Varibl::p[1].view(), c.stored) << c.text;
        EXPECT_DOUBLE_EQ(Varibl::rawulatd, c.degrees) << c.text;
    }
    // West is the positive side, and only a capital E after the space turns the sign: the S and
    // the small e leave 7 and 3.5 positive.
    const std::vector<PositionText> longitudes = {
        {"88.50 W", "88.50 W", 88.5}, {"151.21 E", "151.21 E", -151.21}, {"88.50", "88.50", 88.5},
        {"7 S", "7 S", 7.0},          {"3.5 e", "3.5 e", 3.5},  // upper case only
    };
    for (const PositionText& c : longitudes) {
        Varibl::rawulond = 99;
        mylatlon::RemoveEW(c.text);
        EXPECT_EQ(Varibl::p[2].view(), c.stored) << c.text;
        EXPECT_DOUBLE_EQ(Varibl::rawulond, c.degrees) << c.text;
    }
}

class GridSquare : public GraphicsProgramTest {
protected:
    // Fills the fields directly, without RemoveNS or RemoveEW, so rawulatd and rawulond keep their
    // start value of 0, which the check after the valid locators relies on.
    static void SetTexts(const char* lat, const char* lon, const char* grid) {
        Varibl::p[1] = lat;
        Varibl::p[2] = lon;
        Varibl::p[3] = grid;
    }
};

struct GridCase {
    const char* grid;
    const char* lat;
    const char* lon;
};

// EN52 worked through: E is 4, so 4 * 20 - 180 = -100, the digit 5 adds 10 and half a square adds
// 1, giving 89.00 W; N is 13, so 13 * 10 - 90 = 40, plus 2 and a half, giving 42.50 N. With UM the
// half square is replaced by 20 * 5 minutes of longitude and 12 * 2.5 minutes of latitude, the
// corner at 88.33 W, 42.50 N.
TEST_F(GridSquare, ValidLocatorsGiveTheCornerOrTheCentreAsTexts) {
    const std::vector<GridCase> cases = {
        {"EN52", "42.50 N", "89.00 W"},  // a square stands for its centre
        {"EN52UM", "42.50 N", "88.33 W"},  {"AA00AA", "90.00 S", "180.00 W"},
        {"RR99XX", "89.96 N", "179.92 E"}, {"JO22Q", "52.50 N", "5.00 E"},  // 5 characters: the square's centre too
        {"EN52UMX", "42.50 N", "88.33 W"},                                  // the seventh is ignored
        {"JJ00AA", "0.00 N", "0.00 E"},
    };
    for (const GridCase& c : cases) {
        // Neither text is the answer of a case, so a locator that is accepted but writes nothing
        // fails.
        SetTexts("1.00 N", "2.00 W", c.grid);
        mylatlon::IsItAGrdSqr(c.grid);
        EXPECT_TRUE(mylatlon::AGrdSqr_OK) << c.grid;
        EXPECT_EQ(Varibl::p[1].view(), c.lat) << c.grid;
        EXPECT_EQ(Varibl::p[2].view(), c.lon) << c.grid;
        EXPECT_EQ(mylatlon::lat.view(), c.lat) << c.grid;
        EXPECT_EQ(mylatlon::long_.view(), c.lon) << c.grid;
        EXPECT_EQ(Varibl::p[3].view(), c.grid) << c.grid;
    }
    // The numbers follow only when the texts are read back.
    EXPECT_EQ(Varibl::rawulatd, 0.0);
    EXPECT_EQ(Varibl::rawulond, 0.0);
}

TEST_F(GridSquare, InvalidLocatorsChangeNothingAndDrawNothing) {
    // One hash from before the loop is enough: a pixel changed by one of the refused locators
    // would still show at the end.
    const std::uint64_t page = korvel_test::PageHash(0);
    // Small letters, a field letter past R, a subsquare letter past X, a letter in place of a
    // digit and a text under four characters are each refused.
    for (const char* grid : {"en52um", "SA00", "ES52", "EN5A", "EN52YA", "EN52UY", "EN5", "", "EN52um"}) {
        SetTexts("41.52 N", "88.50 W", grid);
        // Set to true first, so the false below is the call's own answer and not left from the
        // case before.
        mylatlon::AGrdSqr_OK = true;
        mylatlon::IsItAGrdSqr(grid);
        EXPECT_FALSE(mylatlon::AGrdSqr_OK) << grid;
        EXPECT_EQ(Varibl::p[1].view(), "41.52 N") << grid;
        EXPECT_EQ(Varibl::p[2].view(), "88.50 W") << grid;
    }
    EXPECT_EQ(korvel_test::PageHash(0), page);
}

TEST_F(GridSquare, AcceptedLocatorRedrawsTheThreeLocationFields) {
    // The first two texts start empty, so the ink in their fields has to come from the position
    // the call worked out.
    SetTexts("", "", "EN52");
    mylatlon::IsItAGrdSqr("EN52");
    struct Field {
        int x, y;
    };
    for (const Field f : {Field{360, 70}, Field{540, 70}, Field{485, 130}}) {
        int grey = 0, white = 0;
        for (int y = f.y - 2; y <= f.y + 6; ++y)
            for (int x = f.x; x <= f.x + 60; ++x) {
                const int colour = korvel_test::PixelOnPage(0, x, y);
                grey += colour == Graph::DarkGray;
                white += colour == Graph::White;
            }
        EXPECT_GT(grey, 200) << "field at " << f.x;  // the bar
        EXPECT_GT(white, 10) << "field at " << f.x;  // its text
        // Bar and text together fill the whole 61 by 9 area, so no pixel of a third colour is left
        // in it.
        EXPECT_EQ(grey + white, 61 * 9) << "field at " << f.x;
    }
}

class ControllerReadout : public GraphicsProgramTest {
protected:
    // Where colour `colour` is, over screen columns x1..x2 of the box's rows.
    static std::vector<bool> Ink(std::uint16_t colour, int x1, int x2) {
        // Pixels go in row by row, so two results can be compared only when both were taken over
        // the same columns.
        std::vector<bool> ink;
        for (int y = 66; y <= 79; ++y)
            for (int x = x1; x <= x2; ++x) ink.push_back(korvel_test::PixelOnPage(0, x, y) == colour);
        return ink;
    }
    // A value text alone where the box writes it: small font size 6, left,
    // centred on row 71.
    static std::vector<bool> ValueInk(int x, int x2, const char* text) {
        // This wipes the readout as well, so the caller must collect its ink from the box before
        // asking for a value's ink.
        Graph::ClearDevice();
        Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 6);
        Graph::SetTextJustify(Graph::LeftText, Graph::CenterText);
        Graph::SetColor(Graph::Yellow);
        Graph::OutTextXY(static_cast<std::int16_t>(x), 71, text);
        return Ink(Graph::Yellow, x, x2);
    }
};

// The azimuth is turned by half a circle and shown as 1 to 360: 180 becomes 360, while 181 becomes
// 361 and so 1. The elevations fit 17 plus about 2.09 a degree, as 17 + 90 * 2.09 = 205, and -8
// comes out as 0. Both are padded to three characters.
TEST_F(ControllerReadout, TurnsTheAzimuthAndScalesTheElevation) {
    struct Case {
        const char *az, *el, *a, *e;
    };
    for (const Case c : {Case{"180", "0", "360", " 17"}, Case{"181", "5", "  1", " 27"}, Case{"0", "35", "180", " 90"},
                         Case{"359", "-8", "179", "  0"}, Case{"90", "90", "270", "205"}}) {
        Graph::ClearDevice();
        // Background, values and label get different colours, which lets Ink pick out one of them
        // by colour alone.
        mylatlon::WriteMyLatLon(c.az, c.el, Graph::Blue, Graph::Yellow, Graph::White);
        EXPECT_EQ(korvel_test::PixelOnPage(0, 535, 66), Graph::DarkGray);  // the frame
        EXPECT_EQ(korvel_test::PixelOnPage(0, 639, 79), Graph::DarkGray);
        EXPECT_EQ(korvel_test::PixelOnPage(0, 537, 68), Graph::Blue);  // the background
        const std::vector<bool> label = Ink(Graph::White, 536, 551);
        EXPECT_GT(std::count(label.begin(), label.end(), true), 10);  // "Az"
        // Both values are read here, before the first ValueInk call clears the page.
        const std::vector<bool> a = Ink(Graph::Yellow, 552, 604), e = Ink(Graph::Yellow, 605, 638);
        EXPECT_EQ(a, ValueInk(552, 604, c.a)) << c.az << " shows " << c.a;
        EXPECT_EQ(e, ValueInk(605, 638, c.e)) << c.el << " shows " << c.e;
    }
    // The text style the caller had comes back.
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    // Differs from the left and centred alignment of the values, so a style that is not put back
    // shows up below.
    Graph::SetTextJustify(Graph::CenterText, Graph::TopText);
    mylatlon::WriteMyLatLon("1", "1", 1, 2, 3);
    Graph::TextSettingsType after{};
    Graph::GetTextSettings(after);
    EXPECT_EQ(after.Font, Graph::DefaultFont);
    EXPECT_EQ(after.CharSize, 1);
    EXPECT_EQ(after.Horiz, Graph::CenterText);
    EXPECT_EQ(after.Vert, Graph::TopText);
}

}  // namespace
