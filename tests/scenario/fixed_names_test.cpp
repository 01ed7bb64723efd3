// SPDX-License-Identifier: GPL-3.0-or-later
// Files under fixed names turned against the program: a FIFO or a device
// where a file should be, a planted link, the hidden new file of a killed
// save. The real program, headless, in a directory of its own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ScriptedRun.h"

namespace {

namespace fs = std::filesystem;

class FixedNameRun : public ScriptedRun {
protected:
    FixedNameRun() : ScriptedRun("korvel-fixed-names") {}
    fs::path At(const std::string& name) const { return dir_.Path() / name; }
    void Fifo(const std::string& name) { ASSERT_EQ(mkfifo(At(name).c_str(), 0644), 0) << name; }
    std::string Slurp(const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// The lookup (station lists, worked calls) and the setup menu's help, with
// each of them a FIFO or /dev/zero: the run goes on as if the file were
// missing and leaves in order, on the script's clock and on a SIGTERM.
TEST_F(FixedNameRun, AFifoOrADeviceUnderAFixedNameNeitherHangsNorBlocksALeave) {
    struct Setup {
        std::vector<const char*> fifos, to_dev_zero, said;
        const char* eme_ws;  // a station list, when not a FIFO
    };
    const std::vector<Setup> setups = {
        {{"KVL.HLP", "EME.WS"}, {"zorva.txt"}, {"KVL.HLP", "EME.WS", "zorva.txt"}, nullptr},
        {{"WORKED.TXT"}, {"KVL.HLP"}, {"KVL.HLP", "WORKED.TXT"}, "K1ABC\r\nK1XYZ\r\n"},
    };
    const char* script =
        "wait 2\ntype f\nwait 0.7\ntype K1\nkey Enter\nwait 0.2\nkey Esc\nwait 1\n"
        "key F1\nwait 1\nkey Alt-H\nwait 1\nkey Esc\nwait 1\nclick left 539 258\nwait 1\nclick left 575 258\nwait 1\n";
    for (const Setup& s : setups) {
        for (const auto& e : fs::directory_iterator(dir_.Path())) fs::remove(e.path());
        for (const char* name : s.fifos) Fifo(name);
        for (const char* name : s.to_dev_zero) fs::create_symlink("/dev/zero", At(name));
        if (s.eme_ws) std::ofstream(At("EME.WS")) << s.eme_ws;
        SCOPED_TRACE(s.said.front());
        korvel_test::ProcessResult r = Play(script, {"--seconds", "12"});
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        for (const char* name : s.said)
            EXPECT_NE(r.err.find("\"" + At(name).string() + "\" is a"), std::string::npos) << name << "\n" << r.err;
        EXPECT_TRUE(fs::exists("/dev/zero") && fs::is_character_file("/dev/zero"));

        // On the host's clock, with no end but the signal.
        for (const char* name : s.fifos)
            if (!fs::is_fifo(At(name))) {
                fs::remove(At(name));
                Fifo(name);
            }
        // The signal comes once the program runs (its ring file is made at
        // start, after the machine has taken the signals), a second later.
        fs::remove(At("Buffer.DAT"));
        r = korvel_test::RunProcess("/bin/sh",
                                    {"-c",
                                     "\"$0\" --headless --source sim & pid=$!; n=0;"
                                     " while [ ! -e Buffer.DAT ] && [ $n -lt 400 ]; do sleep 0.05; n=$((n+1)); done;"
                                     " sleep 1; kill -TERM $pid; wait $pid",
                                     KORVEL_BINARY},
                                    dir_.Path(), 60);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << "SIGTERM is an orderly leave\n" << r.err;
    }
}

// The settings file as a FIFO or a link to /dev/zero is a file that exists
// and cannot be read: the program says so and stops, and the file is not
// replaced by the defaults.
TEST_F(FixedNameRun, SettingsThatAreNoFileStopTheStartAndStayAsTheyWere) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link to /dev/zero");
        for (const auto& e : fs::directory_iterator(dir_.Path())) fs::remove(e.path());
        if (fifo) Fifo("CONFIG.KVL");
        else fs::create_symlink("/dev/zero", At("CONFIG.KVL"));
        const korvel_test::ProcessResult r = korvel_test::RunProcess(
            "/usr/bin/timeout", {"-s", "KILL", "20", KORVEL_BINARY, "--headless", "--source", "sim"}, dir_.Path(), 30);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 4) << r.err;
        EXPECT_NE(r.err.find("\"" + At("CONFIG.KVL").string() + "\" is a"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("cannot open \"" + At("CONFIG.KVL").string() + "\""), std::string::npos) << r.err;
        EXPECT_TRUE(fifo ? fs::is_fifo(At("CONFIG.KVL")) : fs::is_symlink(At("CONFIG.KVL")));
    }
}

// The record ring and the long-term store refuse a link in their place;
// the files the links point to are left as they were.
TEST_F(FixedNameRun, PlantedLinksForTheRingAndTheStoreLeaveTheirTargetsUntouched) {
    fs::create_directory(At("away"));
    for (const char* name : {"Buffer.DAT", "lngtrm01.ltd"}) {
        SCOPED_TRACE(name);
        const fs::path target = At("away") / (std::string(name) + ".txt");
        std::ofstream(target) << "precious";
        fs::create_symlink(target, At(name));
        const korvel_test::ProcessResult r = Play("wait 1\nkey L\nwait 2\n", {"--seconds", "5"});
        ASSERT_FALSE(r.timed_out);
        EXPECT_NE(r.exit_code, 0) << "a run-time error";
        EXPECT_NE(
            r.err.find("\"" + At(name).string() + "\" is a symbolic link, not a file: nothing is written through it"),
            std::string::npos)
            << r.err;
        EXPECT_EQ(Slurp(target), "precious");
        EXPECT_TRUE(fs::is_symlink(At(name)));
        fs::remove(At(name));
    }
}

// The hidden new file of a save killed midway is removed at the next start;
// one whose writer still runs (here: this test) and one of unknown origin stay.
TEST_F(FixedNameRun, TheNewFileOfAKilledSaveIsRemovedAtStart) {
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string stale = ".PIC.GIF." + std::to_string(gone) + ".0.new",
                      running = ".REC.WAV." + std::to_string(getpid()) + ".0.new", unknown = ".OLD.WAV.123456.new";
    for (const std::string& name : {stale, running, unknown}) std::ofstream(At(name)) << std::string(1000, 'x');
    const korvel_test::ProcessResult r = Play("", {"--passes", "2"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_FALSE(fs::exists(At(stale)));
    EXPECT_TRUE(fs::exists(At(running)));
    EXPECT_TRUE(fs::exists(At(unknown)));
}

}  // namespace
