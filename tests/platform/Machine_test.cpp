// SPDX-License-Identifier: GPL-3.0-or-later
// The machine: polls and waits on the sim clock, the keyboard through Crt,
// leave requests, and whole runs from the command line.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "MachineFixture.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/Session.h"
#include "platform/machine/Clock.h"
#include "platform/machine/Keyboard.h"

namespace {

// Tests the machine layer in two ways. The fixture tests call Clock, Crt, Session and Machine
// directly on a machine that is already booted, and measure elapsed time exactly, because polls
// and delays move the sim clock by known amounts. The MachineRun tests go through Machine::Run
// with a command line and judge the exit code, the captured output and what the small programs
// below leave behind. Those programs report through the globals passes_run and dialog_cancelled,
// so a test reads them after its run has returned and before it starts another.
class MachinePoll : public MachineTest {};

// A poll costs 1 ms whichever poller makes it and whatever its flag, and KeyPressed counts as one
// too. Delay moves the clock by exactly the time asked for: 3 ms of polls plus 250 ms gives
// 253,000 us, and Delay(0) adds not even one poll's millisecond.
TEST_F(MachinePoll, EveryPollAdvancesTheSimClockOneMillisecond) {
    const auto start_us = Clock::Now_us();
    Machine::Poll(Machine::Poller::Pointer, false);
    Machine::Poll(Machine::Poller::Count, true);
    EXPECT_EQ(Clock::Now_us() - start_us, 2000);
    Crt::KeyPressed();
    EXPECT_EQ(Clock::Now_us() - start_us, 3000);
    Crt::Delay(250);
    EXPECT_EQ(Clock::Now_us() - start_us, 253'000);
    Crt::Delay(0);
    EXPECT_EQ(Clock::Now_us() - start_us, 253'000);
}

TEST_F(MachinePoll, SimClockStartsAtTheGivenMoment) {
    auto t = Clock::Local();
    EXPECT_EQ(t.year, 2026);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.day, 22);
    EXPECT_EQ(t.hour, 12);
    EXPECT_EQ(t.minute, 0);
}

// A key without a character takes two reads, 0 and then its scan code, while a plain character
// takes one. The two keys queued here therefore need three reads, and KeyPressed must stay true
// between the halves of the first.
TEST_F(MachinePoll, KeysComeAsTheBiosGaveThem) {
    EXPECT_FALSE(Crt::KeyPressed());
    Key("Shift-F7");
    Key("x");
    EXPECT_TRUE(Crt::KeyPressed());
    EXPECT_TRUE(Crt::KeyPressed());  // testing consumes nothing
    EXPECT_EQ(Crt::ReadKey(), 0);
    EXPECT_TRUE(Crt::KeyPressed());  // the scan code is still to come
    EXPECT_EQ(Crt::ReadKey(), 0x5A);
    EXPECT_EQ(Crt::ReadKey(), 'x');
    EXPECT_FALSE(Crt::KeyPressed());
    Type("ok");
    Keyboard::Clear();
    EXPECT_FALSE(Crt::KeyPressed());
}

// The wait itself must poll: on the sim clock that is what carries time to the script's third
// second. A ReadKey that blocked without polling would never see the Esc.
TEST_F(MachinePoll, ReadKeyWaitsPollingUntilAKeyComes) {
    PlayScript("wait 3\nkey Esc\n");
    const auto start_us = Clock::Now_us();
    EXPECT_EQ(Crt::ReadKey(), 27);
    EXPECT_EQ(Clock::Now_us() - start_us, 3'000'000);
}

class PassLimit : public MachineTest {
protected:
    // Limits go into config in the constructor, which GoogleTest runs before SetUp; changing
    // config in the test body would not reach the machine already booted.
    PassLimit() { config.passes = 3; }
};

TEST_F(PassLimit, LeaveAfterTheGivenPasses) {
    Session::PassCompleted();
    Session::PassCompleted();
    EXPECT_FALSE(Session::LeaveRequested());
    Session::PassCompleted();
    EXPECT_TRUE(Session::LeaveRequested());
}

class SecondsLimit : public MachineTest {
protected:
    SecondsLimit() { config.seconds = 1.5; }
};

// The limit is inclusive: 1.5 s is 1500 ms, so 1499 ms is too early and the next millisecond
// reaches it.
TEST_F(SecondsLimit, LeaveAfterTheGivenProgramTime) {
    Run_ms(1499);
    EXPECT_FALSE(Session::LeaveRequested());
    Run_ms(1);
    EXPECT_TRUE(Session::LeaveRequested());
}

class TinySecondsLimit : public MachineTest {
protected:
    // A tenth of a microsecond, finer than Now_us can count. Cut to whole microseconds it would
    // become 0, which stands for no limit at all.
    TinySecondsLimit() { config.seconds = 1e-7; }
};

TEST_F(TinySecondsLimit, ALimitBelowTheClocksTickStillActs) {
    Run_ms(1);
    EXPECT_TRUE(Session::LeaveRequested());
}

TEST_F(MachinePoll, NoLimitsNoLeave) {
    Run_ms(5000);
    for (int i = 0; i < 100; ++i) Session::PassCompleted();
    EXPECT_FALSE(Session::LeaveRequested());
    Machine::RequestLeave();
    EXPECT_TRUE(Session::LeaveRequested());
}

// Each signal gets a freshly booted machine. That clears the previous leave request, and it is
// also necessary because a second signal on the same machine ends the process, as the death test
// below shows.
TEST_F(MachinePoll, SignalsAskForTheLeave) {
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        Machine::Shutdown();
        Machine::Boot(config);
        EXPECT_FALSE(Session::LeaveRequested());
        // raise returns after the handler has run in this thread, so the request can be checked on
        // the next line without waiting.
        std::raise(signal_number);
        EXPECT_TRUE(Session::LeaveRequested()) << signal_number;
    }
}

using MachinePollDeathTest = MachinePoll;

// EXPECT_EXIT runs its block in a child process, so the exit does not take the test program with
// it. The process must exit by itself with 128 plus the signal number, 143 for SIGTERM and 129 for
// SIGHUP; being killed by the signal would not match ExitedWithCode.
TEST_F(MachinePollDeathTest, ASecondSignalEndsTheProcess) {
    EXPECT_EXIT(
        {
            std::raise(SIGTERM);
            std::raise(SIGTERM);
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "");
    EXPECT_EXIT(
        {
            std::raise(SIGHUP);
            std::raise(SIGHUP);
        },
        ::testing::ExitedWithCode(128 + SIGHUP), "");
}

// What the leave signals did when this test program started, read before
// any test boots a machine: default, or ignored under nohup or `trap '' INT`.
constexpr int kLeaveSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Filled during static initialisation, in the order of kLeaveSignals, so that one index serves
// both arrays.
const std::vector<void (*)(int)> handlers_at_start = [] {
    std::vector<void (*)(int)> handlers;
    for (int signal_number : kLeaveSignals) {
        struct sigaction then {};
        // With a null new action sigaction only reports the current one and changes nothing.
        sigaction(signal_number, nullptr, &then);
        handlers.push_back(then.sa_handler);
    }
    return handlers;
}();

// Compares with the handlers found at the start, not with SIG_DFL, so the test also holds where a
// signal was ignored from the beginning.
TEST_F(MachinePoll, ShutdownGivesTheSignalsBack) {
    for (std::size_t i = 0; i < std::size(kLeaveSignals); ++i) {
        struct sigaction booted {};
        sigaction(kLeaveSignals[i], nullptr, &booted);
        EXPECT_NE(booted.sa_handler, handlers_at_start[i]) << kLeaveSignals[i];
    }
    Machine::Shutdown();
    for (std::size_t i = 0; i < std::size(kLeaveSignals); ++i) {
        struct sigaction now {};
        sigaction(kLeaveSignals[i], nullptr, &now);
        EXPECT_EQ(now.sa_handler, handlers_at_start[i]) << kLeaveSignals[i];
    }
    // Leaves the machine booted, as the test found it.
    Machine::Boot(config);
}

// A whole run: the trivial program runs passes until the machine asks it
// to leave.
int passes_run = 0;
// The leave request is looked at between passes, so a pass once begun is finished and counted.
// Each pass takes 500 ms of program time, which lets tests turn a time limit into a number of
// passes.
void PassesUntilLeave() {
    passes_run = 0;
    while (!Session::LeaveRequested()) {
        Crt::Delay(500);
        Session::PassCompleted();
        ++passes_run;
    }
}

// Takes args by value because argv needs writable strings that live until Run returns. The program
// name goes in before the pointers are collected, since inserting afterwards could move the
// strings and leave the pointers dangling.
int RunKorvel(std::vector<std::string> args, void (*program)() = &PassesUntilLeave) {
    args.insert(args.begin(), "korvel");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return Machine::Run(static_cast<int>(argv.size()), argv.data(), program, "KORVEL 9.9t");
}

TEST(MachineRun, HeadlessRunEndsByItsLimits) {
    EXPECT_EQ(RunKorvel({"--headless", "--clock", "sim", "--source", "silence", "--passes", "4"}), 0);
    EXPECT_EQ(passes_run, 4);
    EXPECT_EQ(RunKorvel({"--headless", "--clock", "sim", "--source", "none", "--seconds", "10"}), 0);
    // 10 s at 500 ms a pass makes 20.
    EXPECT_EQ(passes_run, 20);
}

TEST(MachineRun, ScriptQuitEndsTheRun) {
    auto dir = std::filesystem::temp_directory_path() / ("korvel-run-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto script = dir / "quit.txt";
    { std::ofstream(script) << "wait 2.2 # seconds\nquit\n"; }
    EXPECT_EQ(RunKorvel({"--headless", "--clock", "sim", "--source", "silence", "--script", script.string()}), 0);
    // The quit falls at 2.2 s, inside the fifth pass, which still runs to its end at 2.5 s.
    EXPECT_EQ(passes_run, 5);
    { std::ofstream(script) << "wait 1\nkey Foo\n"; }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunKorvel({"--headless", "--clock", "sim", "--source", "silence", "--script", script.string()}), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("line 2"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// Goes back to text mode without closing graphics; the tests that use this program call
// Graph::CloseGraph after the run.
void GraphicsUntilLeave() {
    std::int16_t graph_driver = Graph::EGA, mode = Graph::EGAHi;
    Graph::InitGraph(graph_driver, mode, "");
    Graph::PutPixel(3, 2, 14);
    PassesUntilLeave();
    Graph::RestoreCrtMode();
}

TEST(MachineRun, SnapshotOfTheLastVisualPage) {
    auto png = std::filesystem::temp_directory_path() / ("korvel-end-" + std::to_string(getpid()) + ".png");
    EXPECT_EQ(
        RunKorvel({"--headless", "--clock", "sim", "--source", "silence", "--passes", "1", "--snapshot", png.string()},
                  &GraphicsUntilLeave),
        0);
    std::ifstream file(png, std::ios::binary);
    char signature[4] = {};
    file.read(signature, sizeof signature);
    // A PNG file opens with a non-text byte followed by these three letters, hence the offset of
    // 1. If no file was written, the zeroed buffer fails the comparison.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    Graph::CloseGraph();
    std::filesystem::remove(png);
}

// A program stuck in a loop that never looks at the leave request.
void IgnoresTheLeave() {
    // With --passes 1 this pass already brings the leave request, so the loop starts with it
    // pending. KeyPressed keeps polling, which gives the machine its chance to act.
    Session::PassCompleted();
    while (true) Crt::KeyPressed();
}

TEST(MachineRunDeathTest, HeadlessProgramThatDoesNotLeaveIsStopped) {
    // Run never returns here, as the program does not end, so the exit code has to be observed
    // from outside the process.
    EXPECT_EXIT(RunKorvel({"--headless", "--clock", "sim", "--source", "silence", "--passes", "1"}, &IgnoresTheLeave),
                ::testing::ExitedWithCode(3), "did not leave");
}

// A dialog left open after one pass: a wait for a key that takes a leave
// request as its cancel.
bool dialog_cancelled = false;
void WaitsInADialog() {
    Session::PassCompleted();
    // KeyOrLeave returns true for a key and false for a leave request.
    dialog_cancelled = !Session::KeyOrLeave();
}

// With --passes the passes stop coming while a dialog is open: once the
// script has nothing more to give, the run is asked to leave. A script with
// a key still to come is waited for.
TEST(MachineRun, AScriptEndedInADialogLeavesWhenPassesAreSet) {
    auto dir = std::filesystem::temp_directory_path() / ("korvel-stall-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto script = dir / "late.txt";
    { std::ofstream(script) << "wait 30\nkey a\n"; }
    // WaitsInADialog completes one pass of the ten, so the pass limit itself cannot end these
    // runs.
    const std::vector<std::string> base = {"--headless", "--clock", "sim", "--source", "silence", "--passes", "10"};
    EXPECT_EQ(RunKorvel(base, &WaitsInADialog), 0);
    EXPECT_TRUE(dialog_cancelled) << "no script";
    std::vector<std::string> late = base;
    late.insert(late.end(), {"--script", script.string()});
    EXPECT_EQ(RunKorvel(late, &WaitsInADialog), 0);
    EXPECT_FALSE(dialog_cancelled) << "the key 30 s on";
    std::filesystem::remove_all(dir);
}

TEST(MachineRun, BadOptionExitsTwoNamingIt) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunKorvel({"--headless", "--passes", "many"}), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("--passes"), std::string::npos);
    EXPECT_EQ(err.find("usage:"), std::string::npos) << "what is wrong, not the whole usage";
}

TEST(MachineRun, ValuesFoundWrongAtBootExitTwoNamingTheOption) {
    const std::string missing = "/nonexistent/korvel-" + std::to_string(getpid());
    // These values are well formed and pass the option parser; they fail when the machine opens
    // what they name.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--drive", "D=" + missing}, "--drive"},
        {{"--script", missing + ".txt"}, "--script"},
        {{"--source", "wav:" + missing + ".wav"}, "--source"},
        {{"--source", "wav:" + std::filesystem::temp_directory_path().string()}, "a directory, not a recording"},
    };
    for (const auto& [args, option] : cases) {
        std::vector<std::string> all = {"--headless", "--clock", "sim", "--source", "silence", "--passes", "1"};
        // Appended after the base options, so that a case's --source replaces silence.
        all.insert(all.end(), args.begin(), args.end());
        // PassesUntilLeave sets the counter to 0 as it starts, so a -1 that survives proves the
        // program was never entered.
        passes_run = -1;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunKorvel(all), 2) << option;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(option), std::string::npos) << err;
        EXPECT_EQ(passes_run, -1) << "no program runs on a machine that did not boot";
    }
}

// Exit code 1 marks a run that went well but whose snapshot failed, apart from 2 for bad options.
// The message must carry both the path and the system's reason.
TEST(MachineRun, ASnapshotThatCannotBeWrittenIsNoSuccess) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunKorvel({"--headless", "--clock", "sim", "--source", "silence", "--passes", "1", "--snapshot",
                         "/nonexistent/dir/end.png"},
                        &GraphicsUntilLeave),
              1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("\"/nonexistent/dir/end.png\": No such file or directory"),
              std::string::npos);
    Graph::CloseGraph();
    // A program that ends before it starts graphics (as without a sound card) keeps its code.
    ::testing::internal::CaptureStderr();
    // Runs the default program, which never starts graphics: the lack of a page is reported on
    // stderr but does not change the exit code.
    EXPECT_EQ(RunKorvel({"--headless", "--clock", "sim", "--source", "none", "--passes", "1", "--snapshot",
                         "/nonexistent/dir/end.png"}),
              0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("no graphics page"), std::string::npos);
}

TEST(MachineRun, HelpAndVersionRunNoProgram) {
    passes_run = -1;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunKorvel({"--help"}), 0);
    EXPECT_EQ(RunKorvel({"--version"}), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("usage:"), std::string::npos);
    // --version prints the title that RunKorvel hands to Machine::Run.
    EXPECT_NE(out.find("KORVEL 9.9t\n"), std::string::npos);
    EXPECT_EQ(passes_run, -1);
}

}  // namespace
