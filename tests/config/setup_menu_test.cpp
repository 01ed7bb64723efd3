// SPDX-License-Identifier: GPL-3.0-or-later
// The setup menu driven as the operator drives it: the field order, what
// typing and leaving a field does, the level buttons, the save question and
// its warning, and the help box.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "config/Config.h"
#include "platform/Graph.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"
#include "support/CrLfLines.h"
#include "support/PngRead.h"
#include "support/ProgramState.h"

namespace {

using namespace Varibl;

// Plays scripted keys and clicks into the setup menu and checks the lines saved to CONFIG.KVL, the
// globals and screen pictures taken on the way. Each test starts from this file, loaded before the
// menu opens. A script has to be queued before the menu runs and has to end with Enter and an
// answer to the save question, because the menu returns only then. If a field fails its check, the
// answer y brings up a warning that needs one more key. The last test goes through the setup
// command instead, which also reloads the file afterwards.
constexpr const char* kFile =
    "41.52 N\r\n88.50 W\r\nEN52\r\nOFF\r\nC\r\n\r\nON\r\n0\r\n\r\nON\r\n-28\r\n20\r\nON\r\n150\r\n1\r\n14\r\n15\r\n"
    "12.5\r\n-3.25\r\nOFF\r\nON\r\n";

std::string Repeat(const std::string& event, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += event;
    return s;
}
// Keys and clicks due at the same moment: the menu sees the click first.
const std::string kTab = "key Tab\nwait 0.02\n";
const std::string kBackTab = "key Shift-Tab\nwait 0.02\n";
std::string Click(int x, int y) {
    return "click left " + std::to_string(x) + " " + std::to_string(y) + "\nwait 0.05\n";
}

class SetupMenu : public GraphicsProgramTest {
protected:
    // The base set-up comes first. The file has to exist before the load, which would otherwise
    // put the default file in its place, and the mouse area covers the whole 640 by 350 screen so
    // that the clicks can reach each button.
    void SetUp() override {
        GraphicsProgramTest::SetUp();
        std::ofstream(Dir() / "CONFIG.KVL", std::ios::binary) << kFile;
        f::LoadConfigData();
        Mouse::InitMouse();
        Mouse::SetMouseArea(0, 0, 639, 349);
    }
    // The menu from opening to the save question, with `script` as the input.
    void Menu(const std::string& script) {
        // The input is queued first, since WorkSysConfig does not return until the script has
        // answered the save question.
        PlayScript(script);
        Config::WorkSysConfig();
    }
    std::string Line(std::size_t n) const {
        const std::vector<std::string> lines = korvel_test::CrLfLines(Dir() / "CONFIG.KVL");
        return n <= lines.size() ? lines[n - 1] : "<missing>";
    }
    // Reads a picture that the script took while the menu was open, so it is called after Menu has
    // returned.
    korvel_test::Picture Shot(const std::string& name) {
        korvel_test::Picture picture;
        EXPECT_TRUE(korvel_test::ReadPng((Dir() / name).string(), picture)) << name;
        return picture;
    }
};

TEST(FieldOrder, StepsRunThroughTheValueWindow) {
    struct Case {
        std::int16_t from, next, previous;
    };
    // The order is 1 to 13, then 18, then 1 again. Fields 14 to 17 are not stops, so 13 steps
    // forward to 18 and 1 steps back to it.
    for (const Case c : {Case{1, 2, 18}, Case{12, 13, 11}, Case{13, 18, 12}, Case{18, 1, 13}})
        EXPECT_EQ(std::make_pair(Config::incWP(c.from), Config::decWP(c.from)), std::make_pair(c.next, c.previous))
            << c.from;
}

TEST_F(SetupMenu, TabAndShiftTabReachTheValueWindow) {
    // 13 Tabs from field 1 reach the RA window, one more is field 1 again;
    // Shift-Tab from 1 is the window, from the window field 13.
    // "ONX" fails its check: after the warning the menu is back in field 13.
    Menu(Repeat(kTab, 13) + "type 7\n" + kTab + kBackTab + "type 8\n" + kBackTab +
         "type X\nkey Enter\nkey y\n"
         "key y\nkey Backspace\nkey Enter\nkey y\n");
    EXPECT_EQ(Line(18), "12.578");
    EXPECT_EQ(Line(13), "ON");
    EXPECT_EQ(Line(1), "41.52 N");
}

TEST_F(SetupMenu, TypingKeepsTenCharactersAndUpperCase) {
    // Fields 11 and 12 then fail their checks; each warning leads back to the
    // field, where one Backspace makes it pass.
    Menu(Repeat(kTab, 4) + "type abcdefghijk\n" + Repeat(kTab, 6) + Repeat("key Backspace\n", 3) + "type x\n" + kTab +
         "type bq\nkey Enter\nkey y\nkey y\nkey Backspace\ntype 7\nkey Enter\nkey y\nkey y\nkey Backspace\nkey Enter\n"
         "key y\n");
    EXPECT_EQ(Line(5), "CABCDEFGHI") << "the eleventh character is ignored";
    EXPECT_EQ(Line(11), "7") << "the letter typed was one character";
    EXPECT_EQ(Line(12), "20") << "field 12 takes b as B, a level key that does nothing there: only Q was added";
    EXPECT_EQ(Line(1), "41.52 N") << "field 3 was passed before any change";
}

TEST_F(SetupMenu, LeavingFieldsAppliesThem) {
    AzElFlag = false;
    // Five Tabs reach field 6, three more field 9 and one more field 10. Field 10 holds the two
    // letters ON, so the third Backspace meets an empty text and does nothing.
    Menu(Repeat(kTab, 5) + "type ON\n" + Repeat(kTab, 3) + "type XY\n" + kTab + "key Backspace\nkey Backspace\n" +
         "key Backspace\ntype OFF\n" + kTab + "key Enter\nkey y\n");
    EXPECT_TRUE(AzElFlag) << "field 6, labelled not used, switches the Az/El readout on";
    EXPECT_TRUE(NewTimeWritten);
    EXPECT_FALSE(useVU);
    EXPECT_EQ(Line(6), "") << "its text is not saved";
    EXPECT_EQ(Line(9), "") << "field 9 is emptied when left";
    EXPECT_EQ(Line(10), "OFF");
}

TEST_F(SetupMenu, GridSquareConvertsOnlyAfterAChange) {
    Menu(Repeat(kTab, 3) + "key Enter\nkey n\n");
    EXPECT_EQ(p[1], "41.52 N") << "no edit yet in this run";
    Menu("type x\nkey Backspace\n" + Repeat(kTab, 3) + "key Enter\nkey y\n");
    EXPECT_EQ(Line(1), "42.50 N");
    EXPECT_EQ(Line(2), "89.00 W");
    Menu(
        "key Shift-Tab\nkey Shift-Tab\nkey Shift-Tab\nkey Shift-Tab\nkey Shift-Tab\nkey Shift-Tab\nkey Shift-Tab\n"
        "key Shift-Tab\nkey Shift-Tab\nkey Shift-Tab\nkey Shift-Tab\nkey Shift-Tab\n"  // to field 3
        "type UM\n" +
        kTab + "key Enter\nkey y\n");
    EXPECT_EQ(Line(3), "EN52UM");
    EXPECT_EQ(Line(2), "88.33 W");
}

TEST_F(SetupMenu, LevelButtonsActOnlyInTheirField) {
    // On field 12: the bias buttons and keys do nothing, + and - step the integration.
    Menu(Repeat(kTab, 11) + Click(305, 285) + Click(305, 296) + "type b\n" + Click(305, 310) + Click(305, 310) +
         Click(305, 322) + "type +\n" + kBackTab + Click(305, 310) + Click(305, 322) + "type +\n" + Click(305, 285) +
         Click(305, 285) + Click(305, 296) + "key Enter\nkey y\n");
    // Two clicks on the upper button, one on the lower and the + key: 20 + 2 - 1 + 1 = 22. On
    // field 11 the bias goes up twice and down once: -28 + 2 - 1 = -27.
    EXPECT_EQ(Line(12), "22");
    EXPECT_EQ(Line(11), "-27") << "on field 11, + does nothing and b, B step the bias";
    EXPECT_EQ(IntegLimit, 22);
    EXPECT_EQ(IntegCnt, 0);
}

// The integration field starts from the running value (F7 while running
// wins over the file's 20), and + stops at 999.
TEST_F(SetupMenu, IntegrationStartsFromTheRunningValueAndStopsAt999) {
    IntegLimit = 998;
    Menu(Repeat(kTab, 11) + "type +\ntype +\n" + Click(305, 310) + "key Enter\nkey y\n");
    EXPECT_EQ(Line(12), "999");
    EXPECT_EQ(IntegLimit, 999);
    IntegLimit = 45;
    Menu("key Enter\nkey y\n");
    EXPECT_EQ(Line(12), "45");
}

TEST_F(SetupMenu, NoPutsTheColoursAndIntegrationBack) {
    // The + has already raised the limit to 21 in the running program, so the answer n has to undo
    // it there as well as leave the file alone.
    Menu(Repeat(kTab, 11) + "type +\nkey Enter\nkey n\n");
    EXPECT_EQ(IntegLimit, 20);
    EXPECT_EQ(bkulr, 1);
    EXPECT_EQ(datkulr, 14);
    EXPECT_EQ(Line(12), "20") << "nothing written";
}

// A failed check writes nothing: the warning names the field and the menu
// goes back to it; the value corrected, the save goes through.
TEST_F(SetupMenu, FailedCheckNamesTheFieldAndGoesBackToIt) {
    Menu(Repeat(kTab, 3) +
         "type X\nkey Enter\nwait 0.1\nkey y\nwait 0.1\nsnapshot warning.png\nkey n\nwait 0.1\n"
         "snapshot back.png\nkey Backspace\nkey Enter\nkey y\n");
    const korvel_test::Picture warning = Shot("warning.png"), back = Shot("back.png");
    EXPECT_EQ(warning.At(290, 300), Graph::Red);
    EXPECT_EQ(warning.At(281, 291), Graph::White);
    // "WARNING !!" alone ends 40 pixels left of the box's centre (441): the
    // field's name runs on to the right of it.
    int name_ink = 0;
    for (int y = 295; y <= 303; ++y)
        for (int x = 490; x < 590; ++x) name_ink += warning.At(x, y) == Graph::White;
    EXPECT_GT(name_ink, 20) << "the title names the field";
    EXPECT_EQ(back.At(258, 149), Graph::Red) << "field 4 is the current field again";
    EXPECT_EQ(back.At(302, 309), Graph::LightGray) << "the + button under the box is drawn again";
    EXPECT_EQ(back.At(453, 240), Graph::DarkGray) << "so is the arrow under the save box";
    EXPECT_EQ(Line(4), "OFF");
}

TEST_F(SetupMenu, HelpBoxShowsTheFieldsEntry) {
    // Item 1 fills all three rows, item 2 only the first, so the two pictures also tell whether
    // the box follows the current field.
    std::ofstream(Dir() / "KVL.HLP", std::ios::binary) << "one|two|three\r\nlat||\r\n";
    Menu("key Alt-H\nwait 0.1\nsnapshot help.png\nkey a\n" + kTab + Click(495, 258) +
         "wait 0.1\nsnapshot help2.png\nclick left 10 10\nwait 0.1\nsnapshot after.png\nkey Enter\nkey n\n");
    const korvel_test::Picture help = Shot("help.png"), help2 = Shot("help2.png"), after = Shot("after.png");
    EXPECT_EQ(help.At(320, 235), Graph::Yellow);
    EXPECT_EQ(help.At(600, 280), Graph::Yellow);
    // Counts the pixels in the text colour between two screen rows, inside the box.
    const auto ink = [](const korvel_test::Picture& p, int y1, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = 330; x < 600; ++x) n += p.At(x, y) == Graph::LightCyan;
        return n;
    };
    EXPECT_GT(ink(help, 236, 244), 0) << "row 1 of item 1";
    EXPECT_GT(ink(help, 256, 264), 0) << "row 3 of item 1";
    // Rows 236 to 264 take in all three text rows. If the count is no larger than for row 1 alone,
    // the other two are empty and nothing of item 1 is left in them.
    EXPECT_EQ(ink(help2, 236, 264), ink(help2, 236, 244)) << "item 2 has text in row 1 alone";
    // Dismissed: the buttons under the box are back.
    EXPECT_EQ(after.At(486, 251), Graph::LightGray);
    EXPECT_EQ(after.At(453, 240), Graph::DarkGray);
    EXPECT_EQ(ink(after, 236, 264), 0);
}

TEST_F(SetupMenu, TrackingAndMoonSelectors) {
    Menu(Click(177, 83) + Click(130, 110) + Click(220, 118) + "type 5\nkey Backspace\nkey Backspace\nkey r\ntype 9\n" +
         kTab + "key Enter\nkey y\n");
    EXPECT_EQ(Line(20), "ON");
    EXPECT_EQ(Line(21), "OFF");
    // -3.25 becomes -3.255, then -3.2.
    EXPECT_EQ(Line(19), "-3.2") << "the dec tab: 5 typed, two characters deleted";
    EXPECT_EQ(Line(18), "12.59") << "r selects RA again";
}

// CONFIG.KVL deleted while the program runs: F1 opens on the running
// settings rather than stopping; No writes nothing, Yes writes them.
TEST_F(SetupMenu, AMissingFileOpensOnTheRunningSettings) {
    IntegLimit = 33;
    Varibl::timezone = -4;
    std::filesystem::remove(Dir() / "CONFIG.KVL");
    Menu("key Enter\nkey n\n");
    EXPECT_FALSE(std::filesystem::exists(Dir() / "CONFIG.KVL"));
    Menu("key Enter\nkey y\n");
    EXPECT_EQ(Line(1), "41.52 N");
    EXPECT_EQ(Line(8), "-4");
    EXPECT_EQ(Line(12), "33");
    EXPECT_EQ(Line(18), "12.5");
    EXPECT_EQ(Line(21), "ON");
}

class SetupCommand : public ProgramTest {};

// Through F1's command: No puts back an offset typed in field 8, also when
// the file's line 8 is "0", which the reload leaves alone.
TEST_F(SetupCommand, AnswerNoPutsTheOffsetBack) {
    struct Case {
        const char* line8;
        std::int16_t after;
    };
    for (const Case c : {Case{"0", 0}, Case{"-2", -2}}) {
        std::string file = kFile;
        file.replace(file.find("\r\n0\r\n") + 2, 1, c.line8);
        std::ofstream(Dir() / "CONFIG.KVL", std::ios::binary) << file;
        std::int16_t offset = 99;
        RunStarted([&] {
            PlayScript(Repeat(kTab, 7) + "key Backspace\nkey Backspace\ntype 5\n" + kTab + "key Enter\nkey n\n");
            Config::ConfigSetUp();
            offset = Varibl::timezone;
        });
        EXPECT_EQ(offset, c.after) << "line 8 \"" << c.line8 << '"';
    }
}

}  // namespace
