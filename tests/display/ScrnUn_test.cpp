// SPDX-License-Identifier: GPL-3.0-or-later
// The run screen's pointer handler: the header hit map, a click served
// whole by keycombo, and the keyboard flush.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/ScrnUn.h"
#include "measure/dbscale.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/machine/Script.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

using Varibl::MouseFlg;

std::uint16_t CodeAt(int x, int y, std::uint16_t button = Mouse::MouseLeftButton) {
    Mouse::ClickMouseX = static_cast<std::int16_t>(x);
    Mouse::ClickMouseY = static_cast<std::int16_t>(y);
    Mouse::MouseClickButton = button;
    Mouse::MouseClicked = true;
    MouseFlg = 0xBEEF;  // whatever was there before is replaced
    ScrnUn::WhatFunction();
    EXPECT_FALSE(Mouse::MouseClicked) << "the click is used up";
    return MouseFlg;
}

struct HitRow {
    const char* element;
    int x1, x2, y1, y2;
    std::uint16_t code;
    int outside_x, outside_y;  // a point just off the area
};

class HitMap : public ::testing::TestWithParam<HitRow> {
protected:
    void SetUp() override { korvel_test::ResetProgramState(); }
};

TEST_P(HitMap, CornersHitAndTheNextPixelMisses) {
    const HitRow& r = GetParam();
    for (auto [x, y] : {std::pair{r.x1, r.y1}, std::pair{r.x2, r.y1}, std::pair{r.x1, r.y2}, std::pair{r.x2, r.y2}})
        EXPECT_EQ(CodeAt(x, y), r.code) << r.element << " at " << x << "," << y;
    EXPECT_EQ(CodeAt(r.outside_x, r.outside_y), 0) << r.element << " outside at " << r.outside_x << "," << r.outside_y;
}

INSTANTIATE_TEST_SUITE_P(
    Header, HitMap,
    ::testing::Values(HitRow{"LevelMeterTop", 0, 50, 0, 8, 3, 51, 0}, HitRow{"LT", 0, 15, 64, 75, 5, 16, 64},
                      HitRow{"F1", 119, 135, 10, 21, 1, 136, 10}, HitRow{"F2", 168, 184, 10, 21, 4, 167, 21},
                      HitRow{"Find", 168, 184, 50, 61, 16384, 168, 62}, HitRow{"F3", 217, 233, 10, 21, 8, 217, 9},
                      HitRow{"Record", 237, 253, 50, 61, 4096, 236, 55}, HitRow{"F4", 266, 282, 10, 21, 16, 283, 15},
                      HitRow{"F5", 315, 331, 10, 21, 32, 331, 22}, HitRow{"ClrScr", 336, 352, 50, 61, 2, 353, 50},
                      HitRow{"F6", 364, 380, 10, 21, 64, 363, 10}, HitRow{"Exit", 413, 450, 49, 60, 128, 451, 60},
                      HitRow{"F8", 462, 478, 10, 21, 8192, 479, 10}, HitRow{"SN", 553, 568, 50, 61, 256, 569, 61},
                      HitRow{"LevelUp", 86, 97, 32, 42, 512, 90, 43}, HitRow{"LevelDown", 86, 97, 44, 54, 1024, 98, 54},
                      HitRow{"Auto", 74, 85, 32, 53, 2048, 80, 31},
                      HitRow{"Unused4097", 119, 135, 50, 61, 4097, 119, 49}),
    [](const auto& info) { return std::string(info.param.element); });

TEST(HitMapF7, LeftButtonUpRightButtonDown) {
    korvel_test::ResetProgramState();
    for (auto [x, y] : {std::pair{413, 10}, std::pair{429, 10}, std::pair{413, 21}, std::pair{429, 21}}) {
        EXPECT_EQ(CodeAt(x, y, Mouse::MouseLeftButton), 32768);
        EXPECT_EQ(CodeAt(x, y, Mouse::MouseRightButton), 32769);
    }
    EXPECT_EQ(CodeAt(430, 21, Mouse::MouseRightButton), 0);
    // The Exit button lies right under F7: one pixel row decides.
    EXPECT_EQ(CodeAt(420, 48), 0);
    EXPECT_EQ(CodeAt(420, 49), 128);
}

TEST(HitMapElsewhere, NoCode) {
    korvel_test::ResetProgramState();
    for (auto [x, y] :
         {std::pair{300, 0}, std::pair{639, 79}, std::pair{60, 70}, std::pair{500, 40}, std::pair{150, 30}})
        EXPECT_EQ(CodeAt(x, y), 0) << x << "," << y;
}

// keycombo on a started program, with the pointer driven as the operator would.
class Keycombo : public ProgramTest {
protected:
    // Presses a button at (x, y) as the run loop's wait would see it, and
    // lets it go a little later, while keycombo waits for the release; then
    // `after` (script text) plays on.
    void Click(int x, int y, std::uint16_t button, const std::string& after = "") {
        MovePointer(x, y);
        Button(button, true);
        Mouse::ReadMouse();
        ASSERT_TRUE(Mouse::MouseClicked);
        PlayScript((button == Mouse::MouseLeftButton ? "wait 0.05\nrelease left\n" : "wait 0.05\nrelease right\n") +
                   after);
        ScrnUn::keycombo();
        EXPECT_TRUE(Script::Finished()) << "keycombo waits until the button is up";
        EXPECT_FALSE(Mouse::MouseClicked);
        EXPECT_EQ(Mouse::MouseButtons, 0);
        EXPECT_EQ(Mouse::MouseState, 0) << "pointer shown again";
    }
};

TEST_F(Keycombo, AHeaderClickLeavesItsCommandAndPutsThePointerAreaBack) {
    RunStarted([&] {
        Mouse::SetMouseArea(0, 0, 639, 200);
        Click(430, 54, Mouse::MouseLeftButton);
        EXPECT_EQ(MouseFlg, 128);
        MovePointer(100, 300);
        Mouse::ReadMouse();
        EXPECT_EQ(Mouse::MouseY, 200) << "the area on entry is in force again";
    });
}

TEST_F(Keycombo, ALeftThenARightClickInTheWaterfallEndsTheMeasurement) {
    RunStarted([&] {
        Click(300, 200, Mouse::MouseLeftButton);
        EXPECT_TRUE(Varibl::leftbut);
        EXPECT_FALSE(Varibl::rightbut);
        EXPECT_EQ(MouseFlg, 0);
        Click(350, 200, Mouse::MouseRightButton);
        EXPECT_FALSE(Varibl::leftbut);
        EXPECT_FALSE(Varibl::rightbut);
        EXPECT_EQ(MouseFlg, 0);
    });
}

// Row 80 is the waterfall's first: a click there measures; row 79 is the
// header's, which only the hit map answers.
TEST_F(Keycombo, TheWaterfallStartsAtRowEighty) {
    RunStarted([&] {
        Mouse::SetMouseArea(0, 0, 639, 349);
        for (const auto& [y, waterfall] : {std::pair{79, false}, std::pair{80, true}}) {
            Varibl::leftbut = false;
            MouseFlg = 0xBEEF;
            Click(300, y, Mouse::MouseLeftButton);
            EXPECT_EQ(Varibl::leftbut, waterfall) << "row " << y;
            EXPECT_EQ(MouseFlg, waterfall ? 0xBEEF : 0) << "row " << y;
        }
    });
}

// With band limits on, a left click moves the left line and a later right
// click the right one; the band follows the lines.
TEST_F(Keycombo, WithBandLimitsTheClicksMoveTheLines) {
    RunStarted([&] {
        Mouse::SetMouseArea(0, 0, 639, 349);
        Varibl::bndlimit = true;
        dbscale::getbndlinemem();
        Click(200, 200, Mouse::MouseLeftButton);
        Click(400, 250, Mouse::MouseRightButton);
        EXPECT_EQ(dbscale::lastMouseXleft, 200);
        EXPECT_EQ(dbscale::lastMouseXright, 400);
        EXPECT_EQ(Varibl::fq, 657);
        EXPECT_EQ(Varibl::fqoffset, 1063);
        EXPECT_EQ(korvel_test::PixelOnPage(0, 200, 83), Graph::Yellow);
        EXPECT_EQ(korvel_test::PixelOnPage(0, 400, 83), Graph::White);
        EXPECT_EQ(korvel_test::PixelOnPage(0, 30, 83), Graph::Black) << "the old places come back";
        EXPECT_EQ(korvel_test::PixelOnPage(0, 600, 83), Graph::Black);
    });
}

TEST_F(Keycombo, ARightClickWithoutALeftOneDoesNothing) {
    RunStarted([&] {
        Click(350, 200, Mouse::MouseRightButton);
        EXPECT_FALSE(Varibl::leftbut);
        EXPECT_FALSE(Varibl::rightbut);
        EXPECT_EQ(MouseFlg, 0);
    });
}

// A right click after a left one, with a tall box's save request pending:
// the answer decides whether the run loop exports the audio.
struct SaveAnswer {
    const char* name;
    const char* answer;  // script text, after the right button is let go
    bool recording;      // AutoRecord
    bool saved;          // SaveWAV afterwards
};

void PrintTo(const SaveAnswer& a, std::ostream* os) { *os << a.name; }

class SaveRequest : public Keycombo, public ::testing::WithParamInterface<SaveAnswer> {};

TEST_P(SaveRequest, OnlyF2OrTheF2ButtonConfirmsAndOnlyWhileRecording) {
    const SaveAnswer& a = GetParam();
    RunStarted([&] {
        Mouse::SetMouseArea(0, 0, 639, 349);
        Varibl::AutoRecord = a.recording;
        Varibl::leftbut = true;
        Varibl::SaveWAV = true;
        Click(350, 200, Mouse::MouseRightButton, std::string("wait 0.1\n") + a.answer + "\n");
        EXPECT_EQ(Varibl::SaveWAV, a.saved);
        EXPECT_FALSE(Crt::KeyPressed()) << "the answer is read whole";
        EXPECT_EQ(MouseFlg, 0) << "a click on the header answers, it is no command";
        EXPECT_FALSE(Varibl::leftbut || Varibl::rightbut);
        MovePointer(100, 300);
        Mouse::ReadMouse();
        EXPECT_EQ(Mouse::MouseY, 300) << "the pointer area on entry is back";
    });
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveRequest,
                         ::testing::Values(SaveAnswer{"F2Key", "key F2", true, true},
                                           SaveAnswer{"F2Button", "click left 176 15", true, true},
                                           SaveAnswer{"F2ButtonCorner", "click left 184 21", true, true},
                                           SaveAnswer{"BesideF2Button", "click left 185 15", true, false},
                                           SaveAnswer{"OtherKey", "key x", true, false},
                                           SaveAnswer{"OtherExtendedKey", "key F3", true, false},
                                           SaveAnswer{"F2WithoutRecording", "key F2", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keycombo, WhileAskingThePointerStaysInTheHeaderBand) {
    RunStarted([&] {
        Varibl::AutoRecord = true;
        Varibl::leftbut = true;
        Varibl::SaveWAV = true;
        Click(350, 200, Mouse::MouseRightButton, "wait 0.1\nclick left 176 200\n");
        EXPECT_EQ(Mouse::ClickMouseY, 79) << "the answering click";
        EXPECT_FALSE(Varibl::SaveWAV);
    });
}

// After a box the row marker is drawn again, unless a confirmed save leaves
// the box for the run loop to take off.
TEST_F(Keycombo, AfterABoxTheRowMarkerComesBackUnlessTheSaveIsConfirmed) {
    RunStarted([&] {
        Varibl::AutoRecord = true;
        Varibl::LineCnt = 100;
        Varibl::WasInFM = true;
        Click(300, 200, Mouse::MouseLeftButton);
        EXPECT_EQ(korvel_test::PixelOnPage(0, 320, 80 + 99), Graph::LightGray);
        EXPECT_FALSE(Varibl::WasInFM);

        Varibl::LineCnt = 150;
        Varibl::WasInFM = true;
        Varibl::SaveWAV = true;
        Click(350, 200, Mouse::MouseRightButton, "wait 0.1\nkey F2\n");
        EXPECT_TRUE(Varibl::SaveWAV);
        EXPECT_EQ(korvel_test::PixelOnPage(0, 320, 80 + 149), Graph::Black);
        EXPECT_FALSE(Varibl::WasInFM);
    });
}

TEST_F(ProgramTest, ClrKybdQueueDiscardsEveryWaitingKey) {
    Key("F1");
    Key("a");
    Key("Alt-X");
    Type("xyz");
    ScrnUn::ClrKybdQueue();
    EXPECT_FALSE(Crt::KeyPressed());
    ScrnUn::ClrKybdQueue();  // nothing waiting: returns at once
    EXPECT_FALSE(Crt::KeyPressed());
}

}  // namespace
