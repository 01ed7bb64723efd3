// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting without cost: on the sim clock no host clock is read; on the real
// clock an idle poll sleeps until something can happen and no longer.
#include <gtest/gtest.h>

#include <chrono>

#include "CardTestSupport.h"
#include "MachineFixture.h"
#include "platform/Crt.h"
#include "platform/Dos.h"
#include "platform/Graph.h"
#include "platform/MouseDrv.h"
#include "platform/machine/Clock.h"

namespace {

using namespace card_test;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A waiting loop of the capture code: the count and the pointer, until the
// count is below the half.
int PollsUntilTheSecondHalf() {
    int polls = 0;
    std::uint16_t count = 0;
    do {
        count = ReadCount();
        std::int16_t x = 0, y = 0;
        std::uint16_t buttons = 0;
        MouseDrv::GetPosition(x, y, buttons);
        ++polls;
    } while (count >= 0x1000);
    return polls;
}

class SimIdle : public MachineTest {};

TEST_F(SimIdle, ARunReadsNoHostClock) {
    Machine::Shutdown();
    const std::uint64_t before = Clock::HostReads();
    Machine::Boot(config);
    StartCapture(0x20000);
    PollsUntilTheSecondHalf();
    Crt::KeyPressed();
    Crt::Delay(20);
    PlayScript("wait 0.01\nkey a\n");
    EXPECT_EQ(Crt::ReadKey(), 'a');
    Clock::Local();
    std::uint16_t hour = 0, minute = 0, second = 0, sec100 = 0;
    Dos::GetTime(hour, minute, second, sec100);
    EXPECT_EQ(Clock::HostReads(), before);
}

class RealIdle : public MachineTest {
protected:
    RealIdle() { config.clock = Machine::ClockKind::Real; }
};

TEST_F(RealIdle, AnIdlePollWakesForTheScriptsNextEvent) {
    const std::uint64_t before = Clock::HostReads();
    const auto start = steady_clock::now();
    PlayScript("wait 0.03\nkey a\n");
    int polls = 0;
    while (!Crt::KeyPressed()) ++polls;
    const auto waited = steady_clock::now() - start;
    EXPECT_GE(waited, milliseconds(30));
    // Well before the longest sleep (100 ms) would have ended.
    EXPECT_LT(waited, milliseconds(90));
    EXPECT_LE(polls, 4) << "the polls slept rather than spun";
    EXPECT_GT(Clock::HostReads(), before) << "the real clock is the host's";
}

TEST_F(RealIdle, WaitingForTheHalfSleepsUntilTheCardGetsThere) {
    // Time constant 156: 100 us a sample, so the half is due 409.6 ms after
    // the start, between two of the longest sleeps.
    const auto start = steady_clock::now();
    StartCapture(0x20000, 156);
    const int polls = PollsUntilTheSecondHalf();
    const auto waited = steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::microseconds(409'600 - 256));
    EXPECT_LT(waited, milliseconds(409 + 50));
    EXPECT_LE(polls, 30) << "the polls slept rather than spun";
}

TEST_F(RealIdle, ThePassAfterTheHalfDoesNotWaitForTheNext) {
    StartCapture(0x20000);
    PollsUntilTheSecondHalf();
    // The key test at the end of the pass and the count read that starts
    // the next wait (its count gives the load) come at once.
    const auto start = steady_clock::now();
    Crt::KeyPressed();
    const std::uint16_t count = ReadCount();
    EXPECT_LT(steady_clock::now() - start, milliseconds(50));
    EXPECT_GE(count, 0x0F00) << "read just after the half, not at the next boundary";
}

TEST_F(RealIdle, ALoopThatDrawsOnTheShownPageBetweenKeyTestsDoesNotSleep) {
    // Playback: a line drawn, then a look at the keyboard, 40 times. Sleeping
    // at each key test would take at least a second.
    std::int16_t driver = Graph::Detect, mode = 0;
    Graph::InitGraph(driver, mode, "");
    Graph::SetGraphMode(Graph::EGAHi);
    const auto start = steady_clock::now();
    for (std::int16_t line = 0; line < 40; ++line) {
        Graph::SetColor(static_cast<std::uint16_t>(line % 15 + 1));
        Graph::Line(0, static_cast<std::int16_t>(80 + line), 639, static_cast<std::int16_t>(80 + line));
        EXPECT_FALSE(Crt::KeyPressed());
    }
    EXPECT_LT(steady_clock::now() - start, milliseconds(400));
    // Without drawing the same key tests wait again.
    const auto idle_start = steady_clock::now();
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Crt::KeyPressed());
    EXPECT_GE(steady_clock::now() - idle_start, milliseconds(100));
    Graph::CloseGraph();
}

}  // namespace
