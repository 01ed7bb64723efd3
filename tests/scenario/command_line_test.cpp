// SPDX-License-Identifier: GPL-3.0-or-later
// The command line and scripts of the real program: what a mistake prints
// and the exit code it ends with, the help, the version, and a window run
// where there is no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/ScopedEnv.h"
#include "support/Subprocess.h"
#include "support/TempDir.h"

namespace {

using korvel_test::ScopedEnv;

namespace fs = std::filesystem;
using korvel_test::ProcessResult;

// A quick headless run that ends by itself once it has booted.
const std::vector<std::string> kQuickRun = {"--headless", "--clock", "sim", "--source", "silence", "--passes", "1"};

// Every run started through this fixture works in the fixture's own temporary directory, so a
// relative name in an option or script, such as in.txt, finds what Write put there. GoogleTest
// builds a new fixture for each test, so no file carries over from one test to another, though the
// cases looped over inside one test do share the directory.
class CommandLine : public ::testing::Test {
protected:
    ProcessResult Run(const std::vector<std::string>& args) {
        return korvel_test::RunProcess(KORVEL_BINARY, args, dir_.Path(), 60);
    }
    // The extra arguments come last on purpose. An option at the very end, like a bare --passes,
    // has nothing after it to take as its value, and a repeated --clock real follows the quick
    // run's --clock sim, which the --start case relies on.
    ProcessResult RunQuick(std::vector<std::string> extra) {
        std::vector<std::string> args = kQuickRun;
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }
    void Write(const std::string& name, const std::string& text) {
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before a program is started on it. An existing file is truncated, and binary mode keeps
        // \r, \n and control bytes as given.
        std::ofstream(dir_.Path() / name, std::ios::binary) << text;
    }

    korvel_test::TempDir dir_{"korvel-cli"};
};

// One line on standard error, nothing on standard output, no usage dump,
// no raw control byte echoed back.
void ExpectOneCleanErrorLine(const ProcessResult& r, const std::string& says, const std::string& what) {
    EXPECT_FALSE(r.timed_out) << what;
    EXPECT_NE(r.err.find(says), std::string::npos) << what << " printed: " << r.err;
    // Searching backwards from position 0 can match only at position 0, so this tests the prefix.
    EXPECT_EQ(r.err.rfind("korvel: ", 0), 0u) << what << " printed: " << r.err;
    // The first newline must also be the last character: "korvel: x\n" has 10 characters and its
    // newline at index 9. Empty output would pass here, as npos equals 0 - 1 in size_t, but the
    // prefix check above fails it.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << what << " printed more than one line: " << r.err;
    EXPECT_EQ(r.err.find("usage:"), std::string::npos) << what;
    EXPECT_EQ(r.out, "") << what;
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
    // would count as control bytes.
    for (char c : r.err)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << what << " echoed a raw control byte";
}

struct BadRun {
    std::vector<std::string> args;  // after the quick run's own
    // Looked for as a substring, so a case may quote just the telling part of the message.
    std::string says;
};

TEST_F(CommandLine, BadOptionsAndFilesExitTwoSayingWhatIsWrong) {
    // The directory has to exist, or the "adir" case would end in "No such file or directory"
    // before its type mattered. The names with "missing" must stay absent.
    fs::create_directory(dir_.Path() / "adir");
    Write("broken.wav", "not a recording");
    const BadRun cases[] = {
        {{"--sauce", "sim"}, "unknown option \"--sauce\" (korvel --help lists the options)"},
        {{"sim"}, "unexpected argument \"sim\""},
        {{"--clock", "fast"}, "bad value for --clock: \"fast\" (allowed: real or sim)"},
        {{"--clock", "\x1b[2J"}, "bad value for --clock: \"\\x1b[2J\""},
        {{"--scale", "17"}, "(allowed: a whole number from 1 to 16)"},
        {{"--seconds", "1e308"}, "at most 1000000000"},
        {{"--snapshot", "--no-mouse"}, "--snapshot needs a value"},
        {{"--passes"}, "--passes needs a value: a whole number from 1"},
        {{"--start", "2026-12-22T12:00:00", "--clock", "real"}, "--start needs --clock sim"},
        {{"--headless=no"}, "--headless takes no value"},
        {{"--script", "missing.txt"}, "bad value for --script: \"missing.txt\": No such file or directory"},
        {{"--script", "adir"}, "bad value for --script: \"adir\": not a regular file"},
        {{"--drive", "D=missing"}, "bad value for --drive"},
        {{"--source", "sim:x"}, "bad value for --source: \"sim:x\" (allowed: "},
        {{"--source", "wav:missing.wav"}, "bad value for --source: \"wav:missing.wav\": System error"},
        {{"--source", "wav:broken.wav"}, "bad value for --source: \"wav:broken.wav\": Format not recognised."},
    };
    for (const auto& c : cases) {
        const ProcessResult r = RunQuick(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.args[0] << ": " << r.err;
        ExpectOneCleanErrorLine(r, c.says, c.args[0]);
    }
}

struct BadScript {
    std::string text;
    std::string says;
};

TEST_F(CommandLine, BadScriptLinesExitTwoNamingTheLine) {
    const BadScript cases[] = {
        {"wait 1\nkey F13\n", "\"in.txt\": line 2: unknown key \"F13\""},
        {"# one\n\njump 3\n", "line 3: unknown event \"jump\""},
        {"wait soon\n", "line 1: wait needs a number of seconds, not \"soon\""},
        {"wait 9e12\nwait 9e12\nquit\n", "line 1: times add up past 1000000000 s"},
        {"wait 1e308\nquit\n", "line 1: times add up past 1000000000 s"},
        {"wait 600000000\nwait 600000000\nquit\n", "line 2: times add up past 1000000000 s"},
        {"move 1 2\nkey \x07\x1b[31m\n", "line 2: unknown key \"\\x07\\x1b[31m\""},
        {"click middle 1 2\n", "line 1: click needs left|right X Y"},
    };
    for (const auto& c : cases) {
        Write("in.txt", c.text);
        const ProcessResult r = RunQuick({"--script", "in.txt"});
        EXPECT_EQ(r.exit_code, 2) << c.text << ": " << r.err;
        ExpectOneCleanErrorLine(r, c.says, c.text);
    }
}

TEST_F(CommandLine, ASnapshotThatCannotBeWrittenSaysWhyAndEndsOne) {
    // The script's failed snapshot does not stop the run: the next one is taken.
    Write("in.txt", "wait 1\nsnapshot nodir/first.png\nwait 1\nsnapshot second.png\nquit\n");
    // Run rather than RunQuick: without --passes 1, the script's own quit ends the run after both
    // snapshots.
    ProcessResult r = Run({"--headless", "--clock", "sim", "--source", "silence", "--script", "in.txt"});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write snapshot \"nodir/first.png\": No such file or directory"), std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(dir_.Path() / "second.png"));

    // The final snapshot: refused at open, and refused when the data will not fit.
    const std::pair<std::string, std::string> finals[] = {
        {"nodir/end.png", "No such file or directory"},
        {"/dev/full", "No space left on device"},
    };
    // On Linux /dev/full opens normally and fails each write with ENOSPC, so it reaches the error
    // after the open, which the missing directory cannot.
    for (const auto& [path, reason] : finals) {
        r = RunQuick({"--snapshot", path});
        EXPECT_EQ(r.exit_code, 1) << path << ": " << r.err;
        EXPECT_NE(r.err.find("cannot write snapshot \"" + path + "\": " + reason), std::string::npos) << r.err;
    }
}

TEST_F(CommandLine, ATimeLimitBelowTheClocksTickStillEndsTheRun) {
    const ProcessResult r = Run({"--headless", "--clock", "sim", "--source", "silence", "--seconds", "1e-7"});
    // No script and no --passes here: the time limit of 1e-7 s is the one end the run is given,
    // and if it were lost the run would hit the timeout.
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST_F(CommandLine, HelpAndVersionGoToStandardOutput) {
    ProcessResult r = Run({"--help"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("usage: korvel"), std::string::npos);
    // The newline and two spaces tie the match to an option's own line in the list, not a mention
    // elsewhere in the help.
    EXPECT_NE(r.out.find("\n  --mixer COMMAND "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Examples:"), std::string::npos) << r.out;

    r = Run({"--version"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, std::string(KORVEL_VERSION_TEXT) + "\n");
}

TEST_F(CommandLine, AWindowWithoutADisplayIsAStartFailure) {
    // Both stay unset until the test ends, for the two blocks below, so a developer's desktop
    // session cannot supply a display.
    ScopedEnv no_x11("DISPLAY", nullptr), no_wayland("WAYLAND_DISPLAY", nullptr);
    const std::vector<std::string> window_run = {"--clock", "sim", "--source", "silence", "--passes", "1"};
    {
        // A driver already chosen in the caller's environment, such as dummy, would let this run
        // succeed.
        ScopedEnv no_choice("SDL_VIDEODRIVER", nullptr);
        const ProcessResult r = Run(window_run);
        EXPECT_EQ(r.exit_code, 1) << r.err;
        EXPECT_NE(r.err.find("korvel: no display for the window (DISPLAY and WAYLAND_DISPLAY are not set); "
                             "--headless runs without a window"),
                  std::string::npos)
            << r.err;
    }
    {
        // An invisible window the user asked for is theirs to have.
        ScopedEnv chosen("SDL_VIDEODRIVER", "dummy");
        // The arguments are the same as in the failing run, so the variable alone accounts for the
        // different exit code.
        const ProcessResult r = Run(window_run);
        EXPECT_EQ(r.exit_code, 0) << r.err;
    }
}

}  // namespace
