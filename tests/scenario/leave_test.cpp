// SPDX-License-Identifier: GPL-3.0-or-later
// A leave request on every modal screen of the real program: the open
// dialog closes the way its own cancel does and the program leaves in the
// orderly way, settings written, without waiting for the backstop. Asked
// for by the script's quit, and by the script's end with --passes set.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Recording.h"
#include "support/ScriptedRun.h"

namespace {

namespace fs = std::filesystem;

class LeaveInADialog : public ScriptedRun {
protected:
    LeaveInADialog() : ScriptedRun("korvel-leave") {}

    // The settings file as the program wrote it last, dated long ago, so
    // that a run that writes it again shows.
    void OldSettings() {
        const fs::path config = dir_.Path() / "CONFIG.KVL";
        if (!fs::exists(config)) {
            ASSERT_EQ(Play("quit\n").exit_code, 0);
        }
        fs::last_write_time(config, fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
    }
    bool SettingsWrittenToday() {
        return fs::last_write_time(dir_.Path() / "CONFIG.KVL") >
               fs::file_time_type::clock::now() - std::chrono::hours(1);
    }
    std::string SettingsLine(int n) {
        std::ifstream in(dir_.Path() / "CONFIG.KVL");
        std::string line;
        for (int i = 0; i < n; ++i) std::getline(in, line);
        return line;
    }
};

TEST_F(LeaveInADialog, EveryModalScreenClosesByItsCancelAndTheRunEndsInOrder) {
    // A picture and a recording for the browser, the viewer and playback.
    ASSERT_TRUE(korvel_test::WriteRecording(dir_.Path() / "REC.WAV", 8192, korvel_test::Tone(8192, 1000, 120), 1,
                                            SF_FORMAT_WAV | SF_FORMAT_PCM_U8));
    ASSERT_EQ(Play("wait 1\nkey F2\ntype PIC\nkey Enter\nwait 1\nquit\n").exit_code, 0);
    ASSERT_TRUE(fs::exists(dir_.Path() / "PIC.gif"));
    // A station list, so that the lookup's matches are shown and wait.
    std::ofstream(dir_.Path() / "EME.WS") << "W1AW       ARRL\r\nW1XYZ      TEST\r\n";

    const struct {
        const char* screen;
        const char* opens;
    } screens[] = {
        {"measuring box", "key Ctrl-PrtSc\nwait 0.2\npress left 300 200\nwait 0.1\nmove 350 250\n"},
        {"selection box held", "press left 300 200\nwait 0.1\nmove 350 250\n"},
        {"S/N menu", "key n\n"},
        {"S/N menu, Average by keys", "key n\nwait 0.2\nkey Down\nkey Enter\n"},
        {"setup menu", "key F1\nwait 0.5\ntype 12\n"},
        {"Save changes ?", "key F1\nwait 0.5\ntype 12\nkey Enter\n"},
        {"colour panel", "key F1\nwait 0.5\nclick left 455 258\n"},
        {"picture name", "key F2\ntype NEW\n"},
        {"call lookup", "key f\ntype W1\n"},
        {"call lookup's matches", "key f\ntype W1\nkey Enter\n"},
        {"browser", "key F3\n"},
        {"viewer", "key F3\nwait 0.5\nkey Enter\n"},
        {"playback", "key F3\nwait 0.5\nkey Right\nkey Enter\n"},
        {"Synchronous Setup", "click left 20 4\nwait 0.2\ntype 4\n"},
    };
    for (const auto& s : screens) {
        for (const bool by_quit : {true, false}) {
            SCOPED_TRACE(std::string(s.screen) + (by_quit ? ", quit" : ", the script's end with --passes"));
            OldSettings();
            const std::string latitude = SettingsLine(1);
            const std::string script =
                std::string("wait 2\n") + s.opens + "wait 1\nsnapshot open.png\n" + (by_quit ? "quit\n" : "");
            const korvel_test::ProcessResult r = by_quit ? Play(script) : Play(script, {"--passes", "1000"});
            ASSERT_FALSE(r.timed_out);
            EXPECT_EQ(r.exit_code, 0) << r.err;
            EXPECT_EQ(r.err.find("did not leave"), std::string::npos) << r.err;
            EXPECT_TRUE(SettingsWrittenToday());
            EXPECT_EQ(SettingsLine(1), latitude) << "nothing typed in a dialog is kept";
            EXPECT_FALSE(fs::exists(dir_.Path() / "NEW.gif")) << "the name prompt saved nothing";
        }
    }
}

}  // namespace
