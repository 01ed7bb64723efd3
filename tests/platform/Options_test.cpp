// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: every option's good values and every kind of bad one.
#include <gtest/gtest.h>

#include <functional>

#include "platform/machine/Options.h"

namespace {

// Feeds argument lists, without the program name, to Options::Parse and checks the Parsed it
// returns. Parsing touches no machine and reports a problem as text in `error`, which stays empty
// on success. Two tables carry most of the checks: one pairs arguments with a predicate on the
// result, the other with text the error must contain. The last tests cover the help text and the
// reading of start times.
Options::Parsed ParseArgs(std::vector<std::string> args) { return Options::Parse(args); }

TEST(Options, DefaultsWithoutArguments) {
    auto parsed = ParseArgs({});
    ASSERT_EQ(parsed.error, "");
    const auto& c = parsed.config;
    EXPECT_EQ(c.source, "live");
    EXPECT_EQ(c.clock, Machine::ClockKind::Real);
    EXPECT_EQ(c.scale, 0);  // the window fits the display
    EXPECT_TRUE(c.crt_aspect);
    EXPECT_TRUE(c.mouse);
    EXPECT_FALSE(c.headless);
    // For passes and seconds 0 means no limit, and for scale it means a fitted window. The command
    // line refuses an explicit 0 for all three, so the value stays reserved for an option not
    // given.
    EXPECT_EQ(c.passes, 0);
    EXPECT_EQ(c.seconds, 0);
    EXPECT_TRUE(c.drives.empty());
    EXPECT_FALSE(c.mixer.has_value());
    EXPECT_FALSE(parsed.help || parsed.version || parsed.list_devices);
}

struct GoodCase {
    std::vector<std::string> args;
    // Gets the whole Parsed and not just its config, because help, version and list_devices are
    // flags beside it.
    std::function<bool(const Options::Parsed&)> holds;
};

// Values may follow as a separate argument or after an equals sign. --start is accepted on either
// side of --clock sim, so whether the two fit together can be judged only once all arguments are
// read. A repeated --aspect keeps the last value, while --drive adds an entry each time.
TEST(Options, EveryOptionTakesItsValues) {
    const std::vector<GoodCase> cases = {
        {{"--source", "live"}, [](auto& p) { return p.config.source == "live"; }},
        {{"--source", "live:USB Audio"}, [](auto& p) { return p.config.source == "live:USB Audio"; }},
        {{"--source", "wav:rx.wav"}, [](auto& p) { return p.config.source == "wav:rx.wav"; }},
        {{"--source", "sim"}, [](auto& p) { return p.config.source == "sim"; }},
        {{"--source", "sim:42"}, [](auto& p) { return p.config.source == "sim:42"; }},
        {{"--source", "silence"}, [](auto& p) { return p.config.source == "silence"; }},
        {{"--source=none"}, [](auto& p) { return p.config.source == "none"; }},
        {{"--list-devices"}, [](auto& p) { return p.list_devices; }},
        {{"--headless"}, [](auto& p) { return p.config.headless; }},
        {{"--script", "in.txt"}, [](auto& p) { return p.config.script == "in.txt"; }},
        {{"--passes", "12"}, [](auto& p) { return p.config.passes == 12; }},
        {{"--seconds", "2.5"}, [](auto& p) { return p.config.seconds == 2.5; }},
        {{"--seconds", "1e-7"}, [](auto& p) { return p.config.seconds == 1e-7; }},
        {{"--seconds", "1e9"}, [](auto& p) { return p.config.seconds == 1e9; }},
        {{"--snapshot", "end.png"}, [](auto& p) { return p.config.snapshot == "end.png"; }},
        {{"--clock", "sim"}, [](auto& p) { return p.config.clock == Machine::ClockKind::Sim; }},
        {{"--clock", "real"}, [](auto& p) { return p.config.clock == Machine::ClockKind::Real; }},
        {{"--clock", "sim", "--start", "2026-12-22T12:00:00"},
         [](auto& p) { return p.config.start == "2026-12-22T12:00:00"; }},
        {{"--start=2024-02-29T23:59:59", "--clock=sim"},
         [](auto& p) { return p.config.start == "2024-02-29T23:59:59"; }},
        {{"--no-mouse"}, [](auto& p) { return !p.config.mouse; }},
        {{"--scale", "3"}, [](auto& p) { return p.config.scale == 3; }},
        {{"--aspect", "square"}, [](auto& p) { return !p.config.crt_aspect; }},
        {{"--aspect", "square", "--aspect=crt"}, [](auto& p) { return p.config.crt_aspect; }},
        {{"--drive", "c=/tmp", "--drive", "D=data dir"},
         [](auto& p) {
             // Drive letters are stored in upper case, the order given is kept, and a path may
             // contain a blank.
             return p.config.drives == std::vector<std::pair<char, std::string>>{{'C', "/tmp"}, {'D', "data dir"}};
         }},
        {{"--mixer", "pavucontrol --tab=4"}, [](auto& p) { return p.config.mixer == "pavucontrol --tab=4"; }},
        {{"--help"}, [](auto& p) { return p.help; }},
        {{"--version"}, [](auto& p) { return p.version; }},
    };
    for (const auto& c : cases) {
        auto parsed = ParseArgs(c.args);
        // EXPECT and not ASSERT, so one failing case does not hide those after it. The message
        // prints args[0], so a case must have at least one argument.
        EXPECT_EQ(parsed.error, "") << c.args[0];
        EXPECT_TRUE(c.holds(parsed)) << c.args[0];
    }
}

struct BadCase {
    std::vector<std::string> args;
    // Matched as a substring, so it can be the option's name or a piece of the explanation, such
    // as the highest value allowed.
    std::string names;  // what the error must mention
};

// Numbers must be read to their end and fit their type: 3x is refused for what trails it, and the
// twenty-digit count must fail and not wrap round. The seconds limit is inclusive, as 1e9 passes
// in the table above and 1000000001 fails here. Dates are checked against the calendar, so 30
// February is refused, and --start without the sim clock is an error in itself. The drives C and c
// collide because letters are compared after upper-casing.
TEST(Options, BadOptionsAndValuesNameTheOption) {
    const std::vector<BadCase> cases = {
        {{"--sauce", "sim"}, "--sauce"},
        {{"sim"}, "sim"},
        {{"--source"}, "--source"},
        {{"--source", "mic"}, "--source"},
        {{"--source", "live:"}, "--source"},
        {{"--source", "wav:"}, "--source"},
        {{"--source", "sim:x1"}, "--source"},
        {{"--source", "sim:-3"}, "--source"},
        {{"--source", "none:1"}, "--source"},
        {{"--script", ""}, "--script"},
        {{"--passes", "0"}, "--passes"},
        {{"--passes", "-1"}, "--passes"},
        {{"--passes", "3x"}, "--passes"},
        {{"--passes", "99999999999999999999"}, "--passes"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "-2"}, "--seconds"},
        {{"--seconds", "soon"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1000000001"}, "at most 1000000000"},
        {{"--snapshot"}, "--snapshot"},
        {{"--clock", "fast"}, "--clock"},
        {{"--clock", "sim", "--start", "2026-13-01T00:00:00"}, "--start"},
        {{"--clock", "sim", "--start", "2026-02-30T00:00:00"}, "--start"},
        {{"--clock", "sim", "--start", "2026-12-22 12:00:00"}, "--start"},
        {{"--clock", "sim", "--start", "2026-12-22T24:00:00"}, "--start"},
        {{"--start", "2026-12-22T12:00:00"}, "--start"},
        {{"--scale", "0"}, "--scale"},
        {{"--scale", "two"}, "--scale"},
        {{"--scale", "100"}, "--scale"},
        {{"--aspect", "tv"}, "crt or square"},
        {{"--aspect", "CRT"}, "--aspect"},
        {{"--drive", "C"}, "--drive"},
        {{"--drive", "C="}, "--drive"},
        {{"--drive", "1=/tmp"}, "--drive"},
        {{"--drive", "CD=/tmp"}, "--drive"},
        {{"--drive", "C=/a", "--drive", "c=/b"}, "--drive C: given twice"},
        {{"--mixer", "  "}, "--mixer"},
        {{"--headless=yes"}, "--headless"},
    };
    for (const auto& c : cases) {
        auto parsed = ParseArgs(c.args);
        // This also catches bad arguments that are accepted: the error is then empty and the
        // expected text cannot be found in it.
        EXPECT_NE(parsed.error.find(c.names), std::string::npos)
            << "args starting " << c.args[0] << " gave \"" << parsed.error << "\"";
    }
}

TEST(Options, HelpExplainsEveryOptionInALine) {
    const std::string help = Options::Help();
    for (const char* option :
         {"--source", "--list-devices", "--headless", "--script", "--passes", "--seconds", "--snapshot", "--clock",
          "--start", "--no-mouse", "--scale", "--aspect", "--drive", "--mixer", "--help", "--version"}) {
        // The line break and two blanks in front tie the match to the start of a help line, so a
        // mention of the option inside another option's text does not count. The blank behind it
        // keeps a longer name from matching.
        const std::string line_start = std::string("\n  ") + option + " ";
        EXPECT_NE(help.find(line_start), std::string::npos) << option << " has no line of its own";
    }
    for (const char* part : {"usage: korvel", "Keys:", "Alt-X", "Examples:", "SIGHUP"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

// The fields are taken as they stand, with no time zone or daylight saving applied, so the result
// does not depend on where the test runs. One day and one second after the epoch is 86400 + 1 =
// 86401.
TEST(Options, StartTimeReadsAsFields) {
    long long epoch_s = 0;
    ASSERT_TRUE(Options::ParseStart("1970-01-02T00:00:01", epoch_s));
    EXPECT_EQ(epoch_s, 86401);
    // ASSERT, because after a failed parse epoch_s would not hold a result worth comparing.
    ASSERT_TRUE(Options::ParseStart("2026-12-22T12:00:00", epoch_s));
    EXPECT_EQ(epoch_s, 1797940800);
}

}  // namespace
