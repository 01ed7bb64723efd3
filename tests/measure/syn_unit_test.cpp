// SPDX-License-Identifier: GPL-3.0-or-later
// The synchronous gate: its open/closed sequence, the set-up window's keys
// and clicks, and its place in the run loop and the panel commands.
#include <gtest/gtest.h>

#include <string>

#include "display/ScrnUn.h"
#include "engine/FFTUn.h"
#include "measure/syn_unit.h"
#include "platform/Crt.h"
#include "platform/Dpmi.h"
#include "platform/Graph.h"
#include "platform/machine/Script.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

using namespace Varibl;

// "T" for an open block, "F" for a closed one.
std::string Steps(int n) {
    std::string seen;
    for (int i = 0; i < n; ++i) seen += syn_unit::ckDelayWindow() ? 'T' : 'F';
    return seen;
}

struct GateCase {
    std::int16_t open, closed;
    const char* expected;
};

void PrintTo(const GateCase& c, std::ostream* os) { *os << c.open << "/" << c.closed; }

class GateSequence : public ::testing::TestWithParam<GateCase> {
protected:
    void SetUp() override { korvel_test::ResetProgramState(); }
};

TEST_P(GateSequence, OpenThenClosedThenOpenAgain) {
    const GateCase& c = GetParam();
    openval = c.open;
    closeval = c.closed;
    syn_unit::SetUpDelayWindow();
    EXPECT_EQ(Steps(static_cast<int>(std::string(c.expected).size())), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, GateSequence,
                         ::testing::Values(GateCase{4, 2, "TTTTFFTTTTFFTTTT"}, GateCase{1, 1, "TFTFTFTF"},
                                           GateCase{2, 3, "TTFFFTTFFFTT"}, GateCase{1, 4, "TFFFFTFFFF"}));

// With either count below 1 the gate stays open and the counters stand still.
TEST(GateOff, EitherCountBelowOneOpensTheGate) {
    for (auto [open, closed] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{-1, 2}, std::pair{0, 0}}) {
        korvel_test::ResetProgramState();
        openval = static_cast<std::int16_t>(open);
        closeval = static_cast<std::int16_t>(closed);
        syn_unit::opengate = 5;
        syn_unit::closegate = 5;
        DelayGateOpen = false;
        EXPECT_EQ(Steps(4), "TTTT") << open << "/" << closed;
        EXPECT_TRUE(DelayGateOpen);
        EXPECT_EQ(syn_unit::opengate, 5);
        EXPECT_EQ(syn_unit::closegate, 5);
    }
}

// The window on a started program, driven by a script as the operator would.
class SetupWindow : public ProgramTest {
protected:
    // Plays `script` and runs the window until it is left.
    void RunWindow(const std::string& script) {
        PlayScript(script);
        syn_unit::Process();
        EXPECT_EQ(Mouse::MouseState, 0) << "pointer shown again";
    }
    // Whatever the window left unread in the keyboard queue, once the
    // script has played to its end.
    bool KeysLeft() {
        Run_ms(500);
        EXPECT_TRUE(Script::Finished());
        const bool left = Crt::KeyPressed();
        ScrnUn::ClrKybdQueue();
        return left;
    }
};

struct TypingCase {
    const char* name;
    const char* open_field;  // script lines typed into the open field
    std::int16_t openval;    // the open count afterwards
};

void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class Typing : public SetupWindow, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, GivesTheCount) {
    const TypingCase& c = GetParam();
    RunStarted([&] {
        DelayGateOpen = false;  // as if the window opened in a closed period
        RunWindow(std::string(c.open_field) + "key Tab\ntype 2\nkey Enter\n");
        EXPECT_EQ(openval, c.openval);
        EXPECT_EQ(closeval, 2);
        EXPECT_EQ(syn_unit::opengate, c.openval) << "the counters are loaded";
        EXPECT_EQ(syn_unit::closegate, 2);
        EXPECT_EQ(syn_unit::openstr, Rtl::Str(c.openval));
        EXPECT_EQ(syn_unit::closestr, "2");
        if (c.openval < 1) EXPECT_TRUE(DelayGateOpen) << "a count of 0 switches the gate off";
        else EXPECT_FALSE(DelayGateOpen) << "the gate state waits for the next block";
        EXPECT_FALSE(KeysLeft());
    });
}

INSTANTIATE_TEST_SUITE_P(Keys, Typing,
                         ::testing::Values(TypingCase{"LeadingZeroDropped", "type 0\ntype 4\ntype 0\n", 40},
                                           TypingCase{"SixDigitsKeepFive", "type 123456\n", 12345},
                                           TypingCase{"APointGivesZero", "type 2\ntype .\ntype 5\n", 0},
                                           TypingCase{"AllZerosGiveNothing", "type 000\n", 0},
                                           TypingCase{"LeadingZerosNeverFillTheField", "type 0000012\n", 12},
                                           TypingCase{"BeyondSixteenBitsGivesZero", "type 40000\n", 0},
                                           TypingCase{"BackspaceTakesTheLastDigit", "type 45\nkey Backspace\ntype 7\n",
                                                      47},
                                           TypingCase{"BackspaceOnAnEmptyField", "key Backspace\ntype 3\n", 3},
                                           TypingCase{"OtherKeysIgnored", "type 1x\nkey F1\nkey Up\ntype 2\n", 12},
                                           // An extended key counts by its scan code: Alt-M is 0x32, a "2".
                                           TypingCase{"AltMTypesATwo", "type 4\nkey Alt-M\n", 42}),
                         [](const auto& info) { return std::string(info.param.name); });

// The field's text key by key, as the window shows it.
TEST_F(SetupWindow, TheFocusedFieldTakesKeyByKey) {
    RunStarted([&] {
        syn_unit::lftwindo = true;
        std::string seen;
        for (const char* key : {"0", "4", "0", "Tab", "1", "2", "3", "4", "5", "6", "Backspace"}) {
            Key(key);
            syn_unit::WhatKey();
            seen += "[" + syn_unit::openstr.str() + "|" + syn_unit::closestr.str() + "]";
        }
        EXPECT_EQ(seen, "[|][4|][40|][40|][40|1][40|12][40|123][40|1234][40|12345][40|12345][40|1234]");
        EXPECT_EQ(openval, 40);
        EXPECT_EQ(closeval, 12345) << "the count follows each digit; Backspace leaves it";
        EXPECT_FALSE(syn_unit::done);
    });
}

// A click in the window with the closed field focused, then "9" and Enter:
// where the 9 lands, or whether it is left unread, tells what the click did.
struct ClickCase {
    const char* name;
    int x, y;
    std::int16_t openval, closeval;
    bool keys_left;  // the window was left by the click
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class Clicking : public SetupWindow, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Clicking, DoesWhatItsAreaSays) {
    const ClickCase& c = GetParam();
    RunStarted([&] {
        Mouse::SetMouseArea(0, 0, 639, 349);
        RunWindow("type 12\nkey Tab\ntype 3\nwait 0.1\nclick left " + std::to_string(c.x) + " " + std::to_string(c.y) +
                  "\nwait 0.1\ntype 9\nkey Enter\n");
        EXPECT_EQ(openval, c.openval);
        EXPECT_EQ(closeval, c.closeval);
        EXPECT_FALSE(Mouse::MouseClicked) << "the click is used up";
        EXPECT_EQ(KeysLeft(), c.keys_left);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Areas, Clicking,
    ::testing::Values(
        ClickCase{"OpenFieldLeftTop", 0, 38, 129, 3, false}, ClickCase{"OpenFieldRightBottom", 59, 54, 129, 3, false},
        ClickCase{"BetweenTheFields", 60, 46, 12, 39, false}, ClickCase{"ClosedField", 62, 38, 12, 39, false},
        ClickCase{"RightOfTheFields", 113, 46, 12, 39, false}, ClickCase{"AboveTheFields", 30, 37, 12, 39, false},
        ClickCase{"OkLeftTop", 9, 77, 12, 3, true}, ClickCase{"OkRightBottom", 60, 97, 12, 3, true},
        ClickCase{"LeftOfOk", 8, 87, 12, 39, false}, ClickCase{"OnTheDivider", 61, 87, 12, 39, false},
        ClickCase{"ClrAllLeftTop", 62, 77, 0, 0, true}, ClickCase{"ClrAllRightBottom", 111, 97, 0, 0, true},
        ClickCase{"RightOfClrAll", 112, 87, 12, 39, false}, ClickCase{"BelowTheButtons", 30, 98, 12, 39, false},
        ClickCase{"OutsideTheWindow", 300, 200, 12, 39, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The fields start from the counts the last confirmation left.
TEST_F(SetupWindow, ReopenedFieldsHoldTheLastCounts) {
    RunStarted([&] {
        RunWindow("type 12\nkey Tab\ntype 3\nkey Enter\n");
        RunWindow("type 5\nkey Enter\n");
        EXPECT_EQ(openval, 125);
        EXPECT_EQ(closeval, 3);
        RunWindow("key Esc\n");
        EXPECT_EQ(syn_unit::openstr, "0");
        // A field holding "0" takes a new count as if it were empty.
        RunWindow("type 7\nkey Tab\ntype 1\nkey Enter\n");
        EXPECT_EQ(openval, 7);
        EXPECT_EQ(closeval, 1);
    });
}

// Leaving with Esc or Clr All in a closed period opens the gate, and the
// next pass draws and advances again.
TEST_F(SetupWindow, ClearingWhileClosedOpensTheGate) {
    for (const char* clear : {"key Esc\n", "wait 0.1\nclick left 80 87\n"}) {
        korvel_test::ResetProgramState();
        RunStarted([&] {
            Mouse::SetMouseArea(0, 0, 639, 349);
            openval = 1;
            closeval = 1;
            syn_unit::SetUpDelayWindow();
            for (int i = 0; i < 2; ++i) f::RunLoopPass();
            ASSERT_FALSE(DelayGateOpen) << "the second block is closed";
            const std::int16_t row = LineCnt;
            RunWindow(clear);
            EXPECT_EQ(openval, 0) << clear;
            EXPECT_EQ(closeval, 0) << clear;
            EXPECT_TRUE(DelayGateOpen) << clear;
            f::RunLoopPass();
            f::RunLoopPass();
            EXPECT_EQ(LineCnt, row + 2) << clear;
        });
    }
}

// The window leaves the screen, the viewport and the text style as it found them.
TEST_F(SetupWindow, TheScreenUnderTheWindowComesBack) {
    RunStarted([&] {
        for (int i = 0; i < 30; ++i) f::RunLoopPass();  // rows under the window's lower part
        Graph::TextSettingsType before{}, after{};
        Graph::GetTextSettings(before);
        const std::uint64_t page = korvel_test::PageHash(0);
        RunWindow("type 4\nkey Tab\ntype 2\nkey Enter\n");
        EXPECT_EQ(korvel_test::PageHash(0), page);
        Graph::ViewPortType viewport{};
        Graph::GetViewSettings(viewport);
        EXPECT_EQ(viewport.y1, 80) << "the waterfall is the drawing viewport again";
        EXPECT_TRUE(viewport.Clip);
        Graph::GetTextSettings(after);
        EXPECT_EQ(after.Font, before.Font);
        EXPECT_EQ(after.CharSize, before.CharSize);
        EXPECT_EQ(after.Horiz, before.Horiz);
        EXPECT_EQ(after.Vert, before.Vert);
    });
}

// Panel code 3: capture stops, the window runs, capture starts again in a
// new buffer; the run loop then gates the rows.
TEST_F(SetupWindow, PanelCodeThreeStopsCaptureAroundTheWindow) {
    RunStarted([&] {
        const std::uint16_t before = FFTUn::DMASelector;
        Dpmi::PlaceNextBlockAt(0x40000);
        MouseFlg = 3;
        PlayScript("type 4\nkey Tab\ntype 2\nkey Enter\n");
        f::serviceClick();
        EXPECT_TRUE(Script::Finished());
        EXPECT_EQ(MouseFlg, 0);
        EXPECT_EQ(FFTUn::DMABaseAdr, 0x40000) << "capture set up again after the window";
        EXPECT_EQ(FFTUn::DMASelector, before) << "in the selector the stop had freed";
        EXPECT_EQ(InputOffset, 4096) << "the next wait waits for the new transfer's first half";

        std::string advanced;
        for (int i = 0; i < 12; ++i) {
            const std::int16_t row = LineCnt;
            f::RunLoopPass();
            advanced += LineCnt > row ? 'T' : 'F';
        }
        EXPECT_EQ(advanced, "TTTTFFTTTTFF");
    });
}

}  // namespace
