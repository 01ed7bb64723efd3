// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the run loop's pass order and row advance, and both ways out.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include <string>

#include "platform/Crt.h"
#include "platform/Dos.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "platform/graph/Screen.h"
#include "platform/machine/Machine.h"
#include "platform/machine/MouseHost.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

using namespace Varibl;

// What a start does beyond restating start values: it reads the clock
// into the capture time and the minute of the last time mark, converts the
// Az/El panel's colour texts (0 for one that does not convert), and switches
// Ctrl-Break checking off.
TEST_F(ProgramTest, InitializeVariblesSetsTheStartValues) {
    Dos::SetTime(10, 17, 42, 0);
    // Differs from the 17 set on the clock, so the LastMin check passes only if the start
    // overwrites it.
    LastMin = 59;  // a previous run's time mark
    ASSERT_TRUE(Crt::CheckBreak) << "a fresh machine checks Ctrl-Break";
    // The Az/El panel colours as the configuration file gives them.
    std::ofstream(Dir() / "CONFIG.KVL", std::ios::binary)
        << "\r\n\r\n\r\nOFF\r\nC\r\nON\r\nON\r\n0\r\nOFF\r\nON\r\n-28\r\n20\r\nON\r\n150\r\n4\r\n12\r\nx\r\n";
    // Preset to a nonzero value: the last line of the file above is "x", and the 0 expected below
    // then shows that a failed conversion writes 0 and does not keep the old colour.
    ltrkulr = 7;

    initializeVaribles();

    EXPECT_EQ(HourA, 10);
    EXPECT_EQ(MinuteA, 17);
    EXPECT_EQ(SecondA, 42);
    EXPECT_EQ(LastMin, 17);
    EXPECT_FALSE(Crt::CheckBreak);
    EXPECT_EQ(bkulr, 4);
    EXPECT_EQ(datkulr, 12);
    EXPECT_EQ(ltrkulr, 0) << "text that does not convert gives 0";
}

TEST_F(ProgramTest, StartUpLeavesTheRunScreenOnPage0InGraphicsMode) {
    RunStarted([&] {
        EXPECT_TRUE(Screen::GraphicsMode());
        EXPECT_EQ(Graph::GetMaxX(), 639);
        EXPECT_EQ(Graph::GetMaxY(), 349);
        // Compared as a whole because the order matters: the table holds each of 0 to 15 exactly
        // once, so a swapped pair would still look complete.
        EXPECT_EQ(Colors, (std::array<std::int16_t, 16>{0, 8, 1, 9, 3, 11, 7, 6, 5, 13, 2, 10, 12, 4, 14, 15}));
        EXPECT_EQ(MouseHost::Current().page, 0);
        EXPECT_TRUE(YesMouse);
        EXPECT_EQ(Mouse::MouseState, 0) << "pointer shown";
        EXPECT_EQ(Mouse::MouseX, 490);
        EXPECT_EQ(Mouse::MouseY, 20);
        Graph::ViewPortType viewport{};
        Graph::GetViewSettings(viewport);
        // Data rows count from this line; a check on absolute pixels adds 80 to the row.
        EXPECT_EQ(viewport.y1, 80) << "the data window is the drawing viewport";
        EXPECT_FALSE(Crt::KeyPressed());
    });
}

// YesMouse needs a driver that reports exactly two buttons.
struct MouseCase {
    std::uint16_t buttons;
    bool yes_mouse;
};

class MouseButtonsTest : public ProgramTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseButtonsTest, YesMouseOnlyWithTwoButtons) {
    RunStarted([&] {
        // Start-up has already looked for the mouse, so the button count is changed afterwards and
        // the check called again by hand.
        MouseHost::SetButtonCount(GetParam().buttons);
        f::IsThereAMouse();
        EXPECT_EQ(YesMouse, GetParam().yes_mouse);
        EXPECT_EQ(Mouse::MouseState, 0) << "the pointer is shown either way";
    });
}

// 1 and 3 sit on either side of the accepted 2, and 0xFFFF is the largest count the field holds,
// so a test for "at least two" would fail here.
INSTANTIATE_TEST_SUITE_P(Buttons, MouseButtonsTest,
                         ::testing::Values(MouseCase{2, true}, MouseCase{3, false}, MouseCase{0xFFFF, false},
                                           MouseCase{1, false}));

class NoMouseTest : public ProgramTest {
protected:
    NoMouseTest() : ProgramTest(korvel_test::MachineOptions{.mouse = false}) {}
};

TEST_F(NoMouseTest, NoDriverNoYesMouse) {
    RunStarted([&] { EXPECT_FALSE(YesMouse); });
}

TEST_F(ProgramTest, PanelCommandRunsBeforeTheKeyOfTheSamePass) {
    RunStarted([&] {
        // Auto colour first makes the '+' a no-op; the other order would raise the gain.
        MouseFlg = 0x800;
        // Queued before the pass, so that the panel command and the key are both waiting when it
        // starts.
        Key("+");
        f::RunLoopPass();
        EXPECT_TRUE(Auto);
        EXPECT_EQ(ColorLevel, 150);
        EXPECT_EQ(MouseFlg, 0);
        // The key is taken from the queue even though it changed nothing.
        EXPECT_FALSE(Crt::KeyPressed());

        // Both band switches in one pass: wide, then narrow again.
        MouseFlg = 0x2000;
        Key("F8");
        f::RunLoopPass();
        // Had the key gone first, the wide command would have come last and left WideBnd set.
        EXPECT_FALSE(WideBnd);
        EXPECT_EQ(MouseFlg, 0);
        EXPECT_FALSE(Crt::KeyPressed());
    });
}

TEST_F(ProgramTest, ManualColourAdvancesEveryPass) {
    RunStarted([&] {
        // With an average of 20 passes, five passes would give no row at all if manual colour
        // waited for the average.
        ASSERT_EQ(IntegLimit, 20);
        for (int i = 0; i < 5; ++i) f::RunLoopPass();
        EXPECT_EQ(LineCnt, 5);
    });
}

TEST_F(ProgramTest, AutoColourAdvancesOncePerAverage) {
    RunStarted([&] {
        Auto = true;
        IntegLimit = 4;
        // Eight passes at four to an average make two rows.
        for (int i = 0; i < 8; ++i) f::RunLoopPass();
        EXPECT_EQ(LineCnt, 2);
    });
}

TEST_F(ProgramTest, AClosedGateHoldsTheRow) {
    RunStarted([&] {
        // Manual colour would otherwise advance one row a pass, giving 3 here.
        DelayGateOpen = false;
        for (int i = 0; i < 3; ++i) f::RunLoopPass();
        EXPECT_EQ(LineCnt, 0);
    });
}

TEST_F(ProgramTest, Row259FlipsThePagesAndDrawingGoesOnAt250) {
    RunStarted([&] {
        // One short of the last row, so the first pass is an ordinary advance and the flip falls
        // to the second.
        LineCnt = 258;
        f::RunLoopPass();
        EXPECT_EQ(LineCnt, 259);
        EXPECT_FALSE(ItsScrolling);
        // This pass starts at row 259 and must end at exactly 250, not at 260 or 251.
        f::RunLoopPass();
        EXPECT_EQ(LineCnt, 250);
        EXPECT_TRUE(ItsScrolling);
        EXPECT_FALSE(page0);
    });
}

TEST_F(ProgramTest, AConfirmedSelectionIsTidiedAtTheTopOfThePass) {
    RunStarted([&] {
        LineCnt = 100;
        SaveWAV = true;
        // Must be queued before the pass, because the prompt reads it while the pass is running.
        Key("Esc");  // the picture's name prompt: no name, nothing saved
        f::RunLoopPass();
        EXPECT_FALSE(SaveWAV) << "else every later wait would end at once";
        // 80 is the top of the data window and 99 the row just above LineCnt at the start of the
        // pass.
        EXPECT_EQ(korvel_test::PixelOnPage(0, 320, 80 + 99), Graph::LightGray) << "marker above the new line";
        EXPECT_EQ(LineCnt, 101);
    });
}

TEST_F(ProgramTest, ALeaveRequestEndsTheLoopAtTheEndOfThePass) {
    RunStarted([&] {
        f::RunLoopPass();
        EXPECT_FALSE(leaveprgm);
        // Requested only after one pass has shown that leaveprgm stays false without it.
        Machine::RequestLeave();
        f::RunLoopPass();
        EXPECT_TRUE(leaveprgm);
        EXPECT_EQ(LineCnt, 2) << "the pass itself is finished";
    });
}

class PassLimitTest : public ProgramTest {
protected:
    // Set in the constructor so that the limit is in place before the test body starts the
    // program.
    PassLimitTest() { config.passes = 3; }
};

TEST_F(PassLimitTest, MainEndsInAnOrderlyWayAfterThePassesAsked) {
    testing::internal::CaptureStdout();
    const int code = korvel_test::RunAsProgram(&f::Main);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    // Manual colour moves one row a pass, so the row count doubles as the number of passes made.
    EXPECT_EQ(LineCnt, 3);
    EXPECT_TRUE(leaveprgm);
    EXPECT_FALSE(Screen::GraphicsMode()) << "text mode restored";
    EXPECT_EQ(out.find("Exit Error"), std::string::npos) << out;
}

// Standard input that is not a terminal, so the error exit's wait ends at once.
class NoTerminalInput {
public:
    NoTerminalInput() : saved_(dup(STDIN_FILENO)) {
        const int null_in = open("/dev/null", O_RDONLY);
        // Descriptor 0 now refers to the null device by itself, so the extra descriptor can be
        // closed. Reads from it report end of file at once.
        dup2(null_in, STDIN_FILENO);
        close(null_in);
    }
    // Puts the real standard input back for later tests in the same process, also when a failed
    // ASSERT leaves the test early.
    ~NoTerminalInput() {
        dup2(saved_, STDIN_FILENO);
        close(saved_);
    }

private:
    // Owned duplicate of the original standard input, closed once it has been restored.
    int saved_;
};

// Keeps its value from one test to the next, so each test that uses it clears it first.
bool previous_exit_ran = false;
void PreviousExit() { previous_exit_ran = true; }

TEST_F(ProgramTest, ARunTimeErrorAfterGraphicsIsReportedInTextMode) {
    NoTerminalInput no_terminal;
    previous_exit_ran = false;
    testing::internal::CaptureStdout();
    const int code = korvel_test::RunAsProgram([] {
        // Set before the program starts, so it is the exit procedure the program finds in place
        // and has to pass control on to.
        Rtl::ExitProc = PreviousExit;
        korvel_test::StartProgram();
        // A failure here returns from the lambda only; the checks after RunAsProgram still run.
        ASSERT_TRUE(Screen::GraphicsMode());
        Rtl::RunError(201);
    });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 201);
    EXPECT_NE(out.find("\nExit Error code= 201\nPress <Enter> to exit ..."), std::string::npos) << out;
    EXPECT_FALSE(Screen::GraphicsMode());
    EXPECT_TRUE(previous_exit_ran) << "the chain goes on";
}

TEST_F(ProgramTest, ANormalEndWritesNoErrorAndChains) {
    previous_exit_ran = false;
    testing::internal::CaptureStdout();
    const int code = korvel_test::RunAsProgram([] {
        Rtl::ExitProc = PreviousExit;
        korvel_test::StartProgram();
        // Counterpart of the run-time error above: the exit code is 0 and no message appears, yet
        // the earlier exit procedure must still be called.
        f::OrderlyShutdown();
    });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out.find("Exit Error"), std::string::npos) << out;
    EXPECT_TRUE(previous_exit_ran);
}

}  // namespace
