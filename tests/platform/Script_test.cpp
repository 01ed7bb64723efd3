// SPDX-License-Identifier: GPL-3.0-or-later
// Input scripts: parsing into timed events, errors with line numbers, and
// playing on the sim clock.
#include <gtest/gtest.h>

#include <fstream>

#include "MachineFixture.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/MouseDrv.h"
#include "platform/Session.h"
#include "platform/machine/Clock.h"
#include "platform/machine/Keyboard.h"
#include "platform/machine/Script.h"

namespace {

using Kind = Script::Event::Kind;

// Failures are recorded with EXPECT, since ASSERT needs a function that returns void. The caller
// therefore still runs after a failed parse, with whatever events there are, and has to check the
// size before it indexes them. With the default start of 0, at_us reads as the offset into the
// script.
std::vector<Script::Event> ParseOk(std::string_view text, std::int64_t start_us = 0) {
    std::vector<Script::Event> events;
    std::string error;
    EXPECT_TRUE(Script::Parse(text, start_us, events, error)) << error;
    return events;
}

// Only the waits move the time: 1000 + 2'500'000 gives 2'501'000 for the key, and another 250'000
// gives 2'751'000 for everything after it. Comments, the empty line and the carriage return yield
// no event.
TEST(Script, EventsAreTimedAfterThePreviousOne) {
    auto events = ParseOk(
        "# a comment line\n"
        "wait 2.5\n"
        "key Alt-X   # trailing comment\n"
        "\n"
        "wait 0.25\r\n"
        "move 10 20\n"
        "press left 30 40\n"
        "release left\n"
        "snapshot out.png\n"
        "quit\n",
        1000);
    ASSERT_EQ(events.size(), 7u);
    // Alt-X has no character, so ch is 0 and the key is told by its code 0x2D.
    EXPECT_EQ(events[0], (Script::Event{Kind::Key, 2'501'000, 0, 0x2D, 0, 0, 0, {}}));
    EXPECT_EQ(events[1], (Script::Event{Kind::Move, 2'751'000, 0, 0, 10, 20, 0, {}}));
    // A press with a position becomes two events at one time, the move first, so that the button
    // goes down at 30, 40. That is why eight commands, two of them waits, make seven events.
    EXPECT_EQ(events[2], (Script::Event{Kind::Move, 2'751'000, 0, 0, 30, 40, 0, {}}));
    EXPECT_EQ(events[3], (Script::Event{Kind::Press, 2'751'000, 0, 0, 30, 40, 1, {}}));
    // A release names only its button; x and y stay 0 and are no position.
    EXPECT_EQ(events[4], (Script::Event{Kind::Release, 2'751'000, 0, 0, 0, 0, 1, {}}));
    EXPECT_EQ(events[5], (Script::Event{Kind::Snapshot, 2'751'000, 0, 0, 0, 0, 0, "out.png"}));
    EXPECT_EQ(events[6].kind, Kind::Quit);
}

// The blank between the words is typed, but the two at the end of the line are not. The characters
// all share one time, so typing takes no script time.
TEST(Script, TypeQueuesEachCharacterBlanksIncluded) {
    auto events = ParseOk("type W1 XYZ  \n");
    std::string typed;
    for (const auto& e : events) {
        EXPECT_EQ(e.kind, Kind::Key);
        EXPECT_EQ(e.at_us, 0);
        typed += e.ch;
    }
    EXPECT_EQ(typed, "W1 XYZ");
}

TEST(Script, ClickAndDragHoldTheButton) {
    // The last line has no newline and must still be parsed.
    auto click = ParseOk("click right 5 6\nkey a");
    // Move, press and release come from the click, and the fourth event is the key.
    ASSERT_EQ(click.size(), 4u);
    EXPECT_EQ(click[1].kind, Kind::Press);
    EXPECT_EQ(click[1].button, 2);
    EXPECT_EQ(click[2].kind, Kind::Release);
    EXPECT_EQ(click[2].at_us - click[1].at_us, 100'000);
    EXPECT_EQ(click[3].at_us, click[2].at_us);  // the next event follows the release

    auto drag = ParseOk("drag left 0 100 100 0");
    // The number of moves between press and release is left open, so the checks below count from
    // the two ends. Four is the least: move, press, move, release.
    ASSERT_GE(drag.size(), 4u);
    EXPECT_EQ(drag[1].kind, Kind::Press);
    EXPECT_EQ(drag[drag.size() - 2].kind, Kind::Move);
    EXPECT_EQ(drag[drag.size() - 2].x, 100);
    EXPECT_EQ(drag[drag.size() - 2].y, 0);
    EXPECT_EQ(drag.back().kind, Kind::Release);
    // The drag must last long enough to be seen by polling, yet stay within a second; its exact
    // length is not fixed here.
    EXPECT_GE(drag.back().at_us, 200'000);
    EXPECT_LE(drag.back().at_us, 1'000'000);
    for (std::size_t i = 1; i < drag.size(); ++i) EXPECT_GE(drag[i].at_us, drag[i - 1].at_us);
}

TEST(Script, BadLinesAreReportedWithTheirNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\nkey F13\n", "line 2"},  {"jump 3\n", "line 1"},         {"key\n", "line 1"},
        {"wait -1\n", "line 1"},          {"wait soon\n", "line 1"},      {"\n\nmove 1\n", "line 3"},
        {"press middle 1 2\n", "line 1"}, {"click left x 2\n", "line 1"}, {"release\n", "line 1"},
        {"drag left 1 2 3\n", "line 1"},  {"type\n", "line 1"},           {"snapshot\n", "line 1"},
        {"quit now\n", "line 1"},         {"move 1 99999\n", "line 1"},
    };
    for (auto [text, where] : cases) {
        std::vector<Script::Event> events;
        std::string error;
        EXPECT_FALSE(Script::Parse(text, 0, events, error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << text << " gave " << error;
    }
}

TEST(Script, TimesStayWithinTheLongestSpan) {
    // 10^9 s in all is the most a script may span, however the lines add up;
    // past it is an error of the line that crosses, never a wrapped time.
    const std::int64_t start_us = 5'000;
    auto events = ParseOk("wait 1000000000\nquit\n", start_us);
    ASSERT_EQ(events.size(), 1u);
    // The limit is measured from the start, not from 0: 10^9 s is 10^15 us, and the 5'000 us come
    // on top. Exactly the limit is still allowed.
    EXPECT_EQ(events[0].at_us, start_us + 1'000'000'000'000'000);
    // Both the single wait and the running sum are checked. Two waits of 600000000 s are each
    // legal, but the second brings the sum to 1.2 * 10^9. In the last case the click starts 0.05 s
    // before the limit and its 0.1 s hold ends past it.
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1000000000.000001\n", "line 1"},
        {"wait 1e308\n", "line 1"},
        {"wait 9e12\nwait 9e12\n", "line 1"},
        {"wait 600000000\nwait 600000000\n", "line 2"},
        {"wait 1000000000\nwait 0.000001\n", "line 2"},
        {"wait 999999999.95\nclick left 1 1\n", "line 2"},  // the click's hold crosses
    };
    for (auto [text, where] : cases) {
        std::vector<Script::Event> parsed;
        std::string error;
        EXPECT_FALSE(Script::Parse(text, start_us, parsed, error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << text << " gave " << error;
        EXPECT_NE(error.find("1000000000 s"), std::string::npos) << error;
    }
}

// The expected texts hold a backslash, an x and two hex digits, not the raw byte, so an escape
// sequence in a script never reaches the terminal through these messages. The whole strings are
// compared, which also shows that the second parse replaces the old error instead of adding to it.
TEST(Script, BadBytesAreEchoedEscaped) {
    std::vector<Script::Event> events;
    std::string error;
    EXPECT_FALSE(Script::Parse("key \x1b[2J\n", 0, events, error));
    EXPECT_EQ(error, "line 1: unknown key \"\\x1b[2J\"");
    EXPECT_FALSE(Script::Parse("type caf\xc3\xa9\n", 0, events, error));
    EXPECT_EQ(error, "line 1: no key types \"\\xc3\"");
}

// Adds nothing to MachineTest; it only gives these tests a suite of their own.
class ScriptPlay : public MachineTest {};

TEST_F(ScriptPlay, KeysArriveAtTheirTime) {
    const std::int64_t start_us = Clock::Now_us();
    // F1 is due at 0.5 s, and both letters at 0.6 s.
    PlayScript("wait 0.5\nkey F1\nwait 0.1\ntype ab\n");
    while (!Keyboard::Waiting()) Machine::Poll(Machine::Poller::Keys, false);
    EXPECT_EQ(Clock::Now_us() - start_us, 500'000);
    // An extended key takes two reads, a 0 and then its code.
    EXPECT_EQ(Crt::ReadKey(), 0);
    EXPECT_EQ(Crt::ReadKey(), 0x3B);
    EXPECT_EQ(Crt::ReadKey(), 'a');  // waits for the typed text
    EXPECT_EQ(Clock::Now_us() - start_us, 600'000);
    EXPECT_EQ(Crt::ReadKey(), 'b');
    EXPECT_TRUE(Script::Finished());
}

TEST_F(ScriptPlay, ClickIsSeenPressedThenReleased) {
    std::int16_t buttons_count = 0;
    // -1 is a mouse driver's answer that it is present; without one the position reads below would
    // mean nothing.
    ASSERT_EQ(MouseDrv::Reset(buttons_count), -1);
    PlayScript("wait 0.01\nclick left 100 50\n");
    std::int16_t x = 0, y = 0;
    std::uint16_t buttons = 0;
    int pressed_polls = 0;
    // The button is down from 10 ms to 110 ms. Each position read lets about 1 ms pass, so 200
    // reads outlast the click and about 100 of them see it; one more or less may fall on an edge.
    for (int i = 0; i < 200; ++i) {
        MouseDrv::GetPosition(x, y, buttons);
        if (buttons == 1) ++pressed_polls;
    }
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(buttons, 0);
    EXPECT_NEAR(pressed_polls, 100, 1);
}

TEST_F(ScriptPlay, QuitAsksForTheLeave) {
    PlayScript("wait 1\nquit\n");
    // Stopping 1 ms short and then taking that last step pins the request to its exact time.
    Run_ms(999);
    EXPECT_FALSE(Session::LeaveRequested());
    Run_ms(1);
    EXPECT_TRUE(Session::LeaveRequested());
}

}  // namespace

namespace {

bool IsPng(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    // A missing or shorter file makes the read fail, and the stream test then gives false before
    // the bytes are compared.
    return file && std::string(signature, 8) == "\x89PNG\r\n\x1a\n";
}

TEST_F(ScriptPlay, SnapshotWritesTheVisualPage) {
    std::int16_t graph_driver = Graph::EGA, mode = Graph::EGAHi;
    Graph::InitGraph(graph_driver, mode, "");
    PlayScript("wait 0.2\nsnapshot shot.png\n");
    Run_ms(199);
    // The script gives a bare file name, which has to land in the test's own directory, and not
    // before its time.
    EXPECT_FALSE(std::filesystem::exists(Dir() / "shot.png"));
    Run_ms(1);
    EXPECT_TRUE(IsPng(Dir() / "shot.png"));
    Graph::CloseGraph();
}

}  // namespace
