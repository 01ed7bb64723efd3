// SPDX-License-Identifier: GPL-3.0-or-later
// The program's state put back to its start values, so that a unit test
// starts as the program does before initializeVaribles, whatever the tests
// before it left behind; and a fixture that runs the program's own start-up.
#pragma once

#include <cstdint>
#include <functional>

#include "MachineFixture.h"

namespace korvel_test {

// Calls every program module's ResetState: a module that keeps state adds
// its call here.
void ResetProgramState();

// The program's start-up as Main runs it: the pointer units, then
// everything before the run loop. Call it inside RunAsProgram.
void StartProgram();

// Graphics as the program starts it: the small font registered, mode 1
// (640 x 350, pages 0 and 1). Close it with Graph::CloseGraph.
void StartGraphics();

// Runs `body` as the program body (Rtl::RunProgram): Halt and run-time
// errors end it as they end the program, and the exit chain runs after it.
// Returns the exit code.
int RunAsProgram(std::function<void()> body);

// A pixel of a graphics page in screen coordinates, whatever the viewport
// and active page (both are put back).
int PixelOnPage(int page, int x, int y);
// A digest of a whole page, to tell whether anything was drawn on it.
std::uint64_t PageHash(int page);

}  // namespace korvel_test

// A fresh machine and program state; RunStarted runs the program's start-up
// (StartProgram), the test's actions, and the orderly shutdown, all as the
// program body.
class ProgramTest : public MachineTest {
protected:
    using MachineTest::MachineTest;
    void SetUp() override;
    int RunStarted(const std::function<void()>& actions);
};

// A ProgramTest with graphics started as the program starts them
// (korvel_test::StartGraphics) and closed after the test.
class GraphicsProgramTest : public ProgramTest {
protected:
    using ProgramTest::ProgramTest;
    void SetUp() override;
    void TearDown() override;
};
