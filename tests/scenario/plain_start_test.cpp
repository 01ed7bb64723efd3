// SPDX-License-Identifier: GPL-3.0-or-later
// What a user meets with few options: plain korvel with no capture device
// to open, Alt-minus with no audio-level program, and the antenna
// controller's readout asked for on the command line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/PngRead.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedRun.h"

namespace {

using korvel_test::Picture;
using korvel_test::Region;

class PlainStart : public ScriptedRun {
protected:
    PlainStart() : ScriptedRun("korvel-plain") {}
};

int Count(const std::vector<int>& pixels, int colour) {
    int n = 0;
    for (int c : pixels) n += c == colour;
    return n;
}

TEST_F(PlainStart, NoCaptureDeviceIsOneLinePointingAtTheWaysOn) {
    // ALSA told to use a card that is not there, whatever this machine has.
    const auto conf = dir_.Path() / "asound.conf";
    std::ofstream(conf) << "pcm.!default { type hw card 99 }\n";
    const korvel_test::ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    const korvel_test::ScopedEnv alsa("ALSA_CONFIG_PATH", conf.string());
    const korvel_test::ProcessResult r =
        korvel_test::RunProcess(KORVEL_BINARY, {"--headless", "--passes", "1"}, dir_.Path(), 60);
    EXPECT_EQ(r.exit_code, 1);
    const std::string start = "korvel: no capture device could be opened (";
    const std::string end = "); --list-devices lists them, --source sim runs on the built-in receiver\n";
    ASSERT_GE(r.err.size(), start.size() + end.size()) << r.err;
    EXPECT_EQ(r.err.substr(0, start.size()), start) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - end.size()), end) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line, no audio library noise: " << r.err;
}

TEST_F(PlainStart, AltMinusWithoutAMixerSaysSo) {
    // No --mixer and no terminal on standard input: there is no audio-level program.
    const korvel_test::ProcessResult r =
        Play("wait 2\nsnapshot before.png\nkey Alt-minus\nwait 1\nsnapshot after.png\nquit\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("korvel: Alt-minus: no audio-level program to start (--mixer COMMAND names one)\n"),
              std::string::npos)
        << r.err;
    const auto prompt_line = [](const Picture& p) { return Region(p, 191, 23, 455, 31); };
    EXPECT_EQ(Count(prompt_line(Shot("before.png")), 14), 0);
    EXPECT_GT(Count(prompt_line(Shot("after.png")), 14), 100) << "the yellow message on the panel";
}

TEST_F(PlainStart, ControllerReadoutShowsWhenAskedFor) {
    // Tracking the Moon from a station, in the default colours.
    std::ofstream(dir_.Path() / "CONFIG.KVL", std::ios::binary)
        << "41.52 N\r\n88.50 W\r\nEN52\r\nOFF\r\nC\r\n\r\nON\r\n0\r\n\r\nON\r\n-28\r\n20\r\nON\r\n150\r\n1\r\n14\r\n15\r\n"
           "\r\n\r\nON\r\nON\r\n";
    const std::string script = "wait 8\nsnapshot shot.png\nquit\n";
    ASSERT_EQ(Play(script).exit_code, 0);
    const std::vector<int> without = Region(Shot("shot.png"), 535, 66, 639, 79);
    ASSERT_EQ(Play(script, {"--controller-readout"}).exit_code, 0);
    const std::vector<int> with = Region(Shot("shot.png"), 535, 66, 639, 79);
    EXPECT_EQ(Count(without, 1), 0);
    EXPECT_GT(Count(with, 1), 500) << "the readout's blue background";
    EXPECT_GT(Count(with, 14), 10) << "its yellow values";
}

}  // namespace
