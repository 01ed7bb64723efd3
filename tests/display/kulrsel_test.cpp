// SPDX-License-Identifier: GPL-3.0-or-later
// The Az/El panel's colours on the setup page: the palette strip, the
// preview, the field list, and the clicks and keys that change the colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "display/MenuSt.h"
#include "display/kulrsel.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "platform/graph/Screen.h"
#include "platform/machine/Script.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"
#include "support/PngRead.h"
#include "support/ProgramState.h"

namespace {

using namespace Varibl;
using Pixels = std::vector<int>;

// A place on each item that both the first choice and later clicks take.
constexpr int kListX = 420;
constexpr int ItemY(int item) { return 175 + 10 * item; }
constexpr int kStripY = 162;
constexpr int kOutsideX = 380, kOutsideY = 240;  // in the panel, on nothing

std::string Click(int x, int y) {
    return "wait 0.05\nclick left " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
std::string ClickItem(int item) { return Click(kListX, ItemY(item)); }

class ColourPanel : public GraphicsProgramTest {
protected:
    void SetUp() override {
        GraphicsProgramTest::SetUp();
        Mouse::InitMouse();
        Mouse::SetMouseArea(0, 0, 639, 349);
        bkulr = 5;
        datkulr = 14;
        ltrkulr = 11;
        kulrsel::CustomizeDisplay();
        Mouse::ShowMouse();
    }

    // Runs the customisation with `script` as the operator's input.
    void Customize(const std::string& script) {
        PlayScript(script);
        kulrsel::startCustomize();
        EXPECT_FALSE(kulrsel::done);
        EXPECT_EQ(Mouse::MouseState, 0) << "pointer shown again";
    }

    static Pixels Screen() {
        const std::uint8_t* p = Screen::VisualPixels();
        return Pixels(p, p + 640 * 350);
    }
    static int Count(const Pixels& page, int colour, int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += page[static_cast<std::size_t>(y * 640 + x)] == colour;
        return n;
    }
    static Pixels AsPixels(const korvel_test::Picture& shot) { return shot.pixels; }
    static int CountIn(const korvel_test::Picture& shot, int colour, int x1, int y1, int x2, int y2) {
        return Count(shot.pixels, colour, x1, y1, x2, y2);
    }
    // Yellow pixels on item `item`'s line of the list (a descender reaches
    // the next item's first row).
    static int Lit(const Pixels& page, int item) {
        const int top = 180 + 10 * (item - 1);
        return Count(page, Graph::Yellow, 406, top + 1, 469, top + 8);
    }
    // The items drawn yellow, as digits: "" when none is.
    static std::string LitItems(const Pixels& page) {
        std::string lit;
        for (int item = 1; item <= 4; ++item)
            if (Lit(page, item) > 0) lit += static_cast<char>('0' + item);
        return lit;
    }
    // A snapshot the script took; a missing one reads as no colour at all.
    korvel_test::Picture Shot(const std::string& name) {
        korvel_test::Picture shot;
        if (!korvel_test::ReadPng((Dir() / name).string(), shot)) {
            ADD_FAILURE() << name << " was not taken";
            shot = {640, 350, std::vector<int>(640 * 350, -1)};
        }
        return shot;
    }
    std::string SnapshotLine(const std::string& name) { return "snapshot " + (Dir() / name).string() + "\n"; }
};

TEST_F(ColourPanel, StripPreviewAndListWhereTheLayoutPutsThem) {
    const Pixels s = Screen();
    for (int k = 0; k <= 15; ++k) {
        EXPECT_EQ(s[kStripY * 640 + 321 + 15 * k], k) << "left column of square " << k;
        EXPECT_EQ(s[kStripY * 640 + 334 + 15 * k], k) << "right column of square " << k;
    }
    EXPECT_EQ(s[kStripY * 640 + 335 + 15 * 15], Graph::White) << "x 560 is the outline";
    EXPECT_EQ(s[154 * 640 + 400], Graph::White);
    EXPECT_EQ(s[170 * 640 + 400], Graph::White) << "the outline's bottom row covers the squares' last row";

    EXPECT_EQ(s[180 * 640 + 500], Graph::DarkGray) << "preview frame";
    EXPECT_EQ(s[204 * 640 + 536], Graph::DarkGray);
    EXPECT_EQ(s[202 * 640 + 503], 5) << "preview background in bkulr";
    EXPECT_GT(Count(s, 11, 501, 181, 535, 189), 0) << "\"az\" in ltrkulr";
    EXPECT_GT(Count(s, 14, 501, 186, 535, 203), 0) << "\"88\" in datkulr";
    EXPECT_EQ(Count(s, 11, 501, 190, 535, 203), 0) << "the letters stay in the top rows";

    EXPECT_EQ(s[200 * 640 + 468], Graph::LightGray) << "the list's raised bar";
    for (int item = 1; item <= 4; ++item) {
        const int top = 180 + 10 * (item - 1);
        EXPECT_GT(Count(s, Graph::Black, 406, top, 469, top + 7), 5) << "item " << item << " in black";
    }
    EXPECT_EQ(LitItems(s), "");
    EXPECT_FALSE(kulrsel::done);
}

// A field, a colour, then Done: the colour goes to that field, and the
// square a click lands in is the one (x - 320) div 15 names.
struct PickCase {
    const char* name;
    int item, x;
    int expected;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class Pick : public ColourPanel, public ::testing::WithParamInterface<PickCase> {};

TEST_P(Pick, ColoursTheChosenField) {
    const PickCase& c = GetParam();
    Customize(ClickItem(c.item) + Click(c.x, kStripY) + ClickItem(4));
    const std::int16_t before[] = {5, 14, 11};
    std::int16_t* colours[] = {&bkulr, &datkulr, &ltrkulr};
    for (int field = 1; field <= 3; ++field)
        EXPECT_EQ(*colours[field - 1], field == c.item ? c.expected : before[field - 1]) << "field " << field;
    EXPECT_EQ(kulrsel::selkulr, c.expected);
    EXPECT_TRUE(kulrsel::Mowse);
    EXPECT_FALSE(kulrsel::Key);

    const Pixels s = Screen();
    // Where the field shows in the preview, and how many pixels at least.
    struct Place {
        int x1, y1, x2, y2, least;
    };
    constexpr Place places[] = {{}, {501, 199, 506, 203, 30}, {501, 190, 535, 203, 1}, {501, 181, 535, 189, 1}};
    const Place& at = places[c.item];
    EXPECT_GE(Count(s, c.expected, at.x1, at.y1, at.x2, at.y2), at.least) << "the preview";
    EXPECT_EQ(LitItems(s), "") << "the list ends all black";
}

INSTANTIATE_TEST_SUITE_P(Squares, Pick,
                         ::testing::Values(PickCase{"FirstColumnOfTheStrip", 1, 320, 0},
                                           PickCase{"X334IsColour0", 1, 334, 0}, PickCase{"X335IsColour1", 1, 335, 1},
                                           PickCase{"X559IsColour15", 2, 559, 15},
                                           PickCase{"MiddleOfTheStrip", 3, 420, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// The colours picked are the run screen's: its Az/El panel is drawn in them.
TEST_F(ColourPanel, TheRunScreensPanelTakesThePickedColours) {
    Customize(ClickItem(1) + Click(320 + 15 * 2, kStripY) + ClickItem(2) + Click(320 + 15 * 12, kStripY) +
              ClickItem(3) + Click(320 + 15 * 15, kStripY) + ClickItem(4));
    p[1] = "52.0";
    p[2] = "1.5";
    MenuSt::MakeAzElFrame();
    MenuSt::AZELdisplay("123", "45");
    const Pixels s = Screen();
    EXPECT_EQ(s[22 * 640 + 605], 2) << "background of the azimuth box";
    EXPECT_EQ(s[46 * 640 + 605], 2) << "background of the elevation box";
    EXPECT_GT(Count(s, 15, 604, 1, 638, 8), 0) << "\"az\" in the letter colour";
    EXPECT_GT(Count(s, 12, 604, 9, 638, 23), 0) << "the azimuth in the data colour";
    EXPECT_GT(Count(s, 12, 604, 30, 638, 47), 0) << "the elevation in the data colour";
}

// After a colour, a click on another field moves the highlight and colours
// nothing; a click on nothing puts the last colour on the current field.
TEST_F(ColourPanel, AClickOnNothingReappliesTheLastColour) {
    const std::string shots = SnapshotLine("after-colour.png") + Click(kOutsideX, kOutsideY) + "wait 0.2\n" +
                              SnapshotLine("after-outside.png") + ClickItem(2) + "wait 0.2\n" +
                              SnapshotLine("after-field.png");
    Customize(ClickItem(1) + Click(320 + 15 * 9, kStripY) + "wait 0.2\n" + shots + Click(kOutsideX, kOutsideY) +
              Click(kOutsideX, 175) + ClickItem(4));
    EXPECT_EQ(bkulr, 9);
    EXPECT_EQ(datkulr, 9) << "the click on nothing gave Data the colour last clicked";
    EXPECT_EQ(ltrkulr, 11);

    const korvel_test::Picture colour = Shot("after-colour.png"), outside = Shot("after-outside.png"),
                               field = Shot("after-field.png");
    EXPECT_EQ(colour.At(503, 202), 9);
    EXPECT_EQ(colour.pixels, outside.pixels) << "re-applying the same colour changes nothing on the screen";
    EXPECT_EQ(LitItems(AsPixels(field)), "2") << "Data highlighted";
    EXPECT_EQ(CountIn(field, 14, 501, 186, 535, 203), CountIn(colour, 14, 501, 186, 535, 203))
        << "a field click leaves the preview";
}

// While a colour is waited for the pointer stays in the panel; a click
// pressed beyond it lands on the panel's edge, on nothing. Then the whole
// screen is the pointer's again.
TEST_F(ColourPanel, ThePointerIsHeldInThePanelForOneClick) {
    kulrsel::selkulr = 7;
    PlayScript(Click(100, 300));
    kulrsel::whatkulur();
    EXPECT_EQ(Mouse::ClickMouseX, 319);
    EXPECT_EQ(Mouse::ClickMouseY, 270);
    EXPECT_FALSE(kulrsel::NewField);
    EXPECT_EQ(kulrsel::selkulr, 7);
    MovePointer(100, 300);
    Mouse::ReadMouse();
    EXPECT_EQ(Mouse::MouseX, 100);
    EXPECT_EQ(Mouse::MouseY, 300);
}

// Up and Down move the highlight round the four items; "H" and "P" are
// the same codes; Enter takes the item, and Done ends the choice.
struct KeysCase {
    const char* name;
    const char* keys;
    std::int16_t tn;
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class KeyChoice : public ColourPanel, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(KeyChoice, MovesTheHighlight) {
    const KeysCase& c = GetParam();
    PlayScript(std::string(c.keys) + "key Enter\n");
    kulrsel::MakeKeyChoice();
    EXPECT_EQ(kulrsel::tn, c.tn);
    EXPECT_EQ(kulrsel::done, c.tn == 4);
    EXPECT_EQ(LitItems(Screen()), std::string(1, static_cast<char>('0' + c.tn)));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyChoice,
                         ::testing::Values(KeysCase{"EnterAtOnceTakesBackground", "", 1},
                                           KeysCase{"UpFromBackgroundWrapsToDone", "key Up\n", 4},
                                           KeysCase{"DownFourTimesWrapsToBackground",
                                                    "key Down\nkey Down\nkey Down\nkey Down\n", 1},
                                           KeysCase{"DownThenUp", "key Down\nkey Down\nkey Up\n", 2},
                                           KeysCase{"LettersHAndP", "type P\ntype P\ntype P\ntype H\n", 3},
                                           KeysCase{"OtherKeysLeaveIt", "key Down\ntype x\nkey Left\n", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Done as the first choice by keys ends at once: no click is waited for,
// Done shows yellow for a second, then the list is black again.
TEST_F(ColourPanel, DoneByKeysEndsAtOnce) {
    Customize("key Up\nkey Enter\nwait 0.5\n" + SnapshotLine("done.png") + "wait 5\n" + ClickItem(4));
    EXPECT_FALSE(Script::Finished()) << "the click meant to end a wait was never needed";
    Script::Stop();
    EXPECT_TRUE(kulrsel::Key);
    EXPECT_FALSE(kulrsel::Mowse);
    EXPECT_EQ(bkulr, 5);
    EXPECT_EQ(datkulr, 14);
    EXPECT_EQ(ltrkulr, 11);
    EXPECT_EQ(LitItems(AsPixels(Shot("done.png"))), "4");
    EXPECT_EQ(LitItems(Screen()), "");
}

// Keys choose the first field; from then on clicks do the rest.
TEST_F(ColourPanel, KeysForTheFieldThenClicks) {
    Customize("key Down\nkey Down\nkey Enter\n" + Click(320 + 15 * 4, kStripY) + ClickItem(4));
    EXPECT_EQ(ltrkulr, 4);
    EXPECT_EQ(bkulr, 5);
}

// The first choice reads the pointer's column and the last click's row: a
// click on an item's row beside the list takes that item once the pointer
// comes over the list.
TEST_F(ColourPanel, FirstChoiceTakesTheClickRowAndThePointerColumn) {
    Customize(Click(300, ItemY(2)) + "wait 0.2\nmove 430 300\n" + Click(320 + 15 * 3, kStripY) + ClickItem(4));
    EXPECT_EQ(datkulr, 3);
    EXPECT_EQ(bkulr, 5);
}

// The first choice's rows are the text's own, from three pixels below an
// item's top; later clicks take the item's whole ten rows.
TEST_F(ColourPanel, ItemRowsOfTheFirstChoiceAndOfLaterClicks) {
    Customize(Click(kListX, 181) + Click(kListX, 193) + Click(320 + 15 * 7, kStripY) + Click(kListX, 200) +
              Click(320 + 15 * 8, kStripY) + Click(kListX, 210));
    EXPECT_EQ(bkulr, 5);
    EXPECT_EQ(datkulr, 7) << "row 181 is no first choice, row 193 is Data";
    EXPECT_EQ(ltrkulr, 8) << "row 200 is Header once the first choice is made";
}

// Help for the panel: line 17 of KVL.HLP over the buttons until a key,
// then the buttons drawn back (CUST pressed while the panel runs).
TEST_F(ColourPanel, HelpShowsLineSeventeenAndRedrawsTheButtons) {
    std::ofstream help(Dir() / "KVL.HLP", std::ios::binary);
    for (int line = 1; line <= 16; ++line) help << "line " << line << "\r\n";
    help << "first row|second row|third row\r\n";
    help.close();
    kulrsel::kulrmode = true;
    // The pressed CUST button as the setup page shows it under the box.
    Graph::SetViewPort(0, 0, 639, 349, true);
    Graph::SetFillStyle(Graph::SolidFill, Graph::Red);
    Graph::Bar(440, 249, 469, 269);

    Customize(ClickItem(1) + Click(497, 258) + "wait 0.2\n" + SnapshotLine("help.png") + "key a\nwait 0.2\n" +
              SnapshotLine("after.png") + Click(320 + 15 * 2, kStripY) + ClickItem(4));
    EXPECT_EQ(bkulr, 2) << "the wait for a colour went on after the help";

    const korvel_test::Picture box = Shot("help.png"), after = Shot("after.png");
    EXPECT_EQ(box.At(320, 235), Graph::Yellow);
    EXPECT_EQ(box.At(600, 280), Graph::Yellow);
    for (int row = 0; row < 3; ++row)
        EXPECT_GT(CountIn(box, Graph::LightCyan, 330, 236 + 10 * row, 600, 244 + 10 * row), 10) << "row " << row;
    EXPECT_GT(CountIn(box, Graph::LightGray, 330, 266, 600, 274), 10) << "the prompt";
    EXPECT_EQ(CountIn(box, Graph::Red, 440, 249, 469, 269), 0) << "the box is cleared over the buttons";

    EXPECT_EQ(CountIn(after, Graph::Yellow, 320, 235, 639, 280), 0) << "the box is gone";
    EXPECT_EQ(after.At(442, 251), Graph::Red) << "CUST pressed";
    EXPECT_EQ(after.At(440, 269), Graph::White) << "the pressed CUST reaches row 269";
    EXPECT_GT(CountIn(after, Graph::White, 442, 251, 467, 266), 5) << "CUST's caption in white";
    EXPECT_EQ(after.At(486, 251), Graph::LightGray) << "HELP";
    EXPECT_GT(CountIn(after, Graph::Black, 486, 251, 509, 266), 5) << "HELP's caption";
    EXPECT_EQ(after.At(528, 251), Graph::LightGray) << "EXIT";
    EXPECT_EQ(after.At(453, 240), Graph::LightGray) << "the arrow's shaft";
    EXPECT_EQ(after.At(456, 240), Graph::Black) << "the arrow's shading";
}

// Help asked for before any field is chosen; CUST grey when not pressed.
TEST_F(ColourPanel, HelpInTheFirstChoiceDrawsCustGreyWhenNotPressed) {
    std::ofstream(Dir() / "KVL.HLP", std::ios::binary) << "only line\r\n";
    Customize(Click(497, 258) + "wait 0.2\nkey Up\n" + ClickItem(1) + Click(320 + 15 * 3, kStripY) + ClickItem(4));
    EXPECT_EQ(bkulr, 3) << "the first choice went on after the help";
    EXPECT_FALSE(Crt::KeyPressed()) << "both codes of the key that closed the help were read";
    const Pixels s = Screen();
    EXPECT_EQ(s[251 * 640 + 442], Graph::LightGray);
    EXPECT_EQ(s[268 * 640 + 440], Graph::White) << "outline at row 268";
    EXPECT_NE(s[269 * 640 + 440], Graph::White);
    EXPECT_GT(Count(s, Graph::Black, 442, 251, 467, 266), 5) << "CUST's caption in black";
}

// Without KVL.HLP the help button does nothing at all, in the first choice
// and while colours are picked.
TEST_F(ColourPanel, HelpWithoutAFileChangesNothing) {
    Rtl::SetParams("C:\\NOWHERE\\KORVEL.EXE", {});  // no copy beside the program either
    const std::string unchanged =
        "wait 0.2\n" + SnapshotLine("before.png") + Click(497, 258) + "wait 0.2\n" + SnapshotLine("after.png");
    Customize(Click(497, 258) + ClickItem(3) + unchanged + Click(320 + 15 * 5, kStripY) + ClickItem(4));
    EXPECT_EQ(ltrkulr, 5);
    EXPECT_EQ(Shot("before.png").pixels, Shot("after.png").pixels);
}

}  // namespace
