// SPDX-License-Identifier: GPL-3.0-or-later
// Capture stopped and started again (the S/N menu, the Synchronous Setup
// window, the call lookup): the first line afterwards is fresh audio. The
// receiver's pitch changes every quarter second and never comes back, so no
// two lines of the waterfall may be alike.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "support/Recording.h"
#include "support/ScriptedRun.h"

namespace {

using korvel_test::Picture;

constexpr int kRate_hz = 8000;

bool WriteChangingPitch(const std::filesystem::path& path, int seconds) {
    std::vector<double> frames(static_cast<std::size_t>(seconds) * kRate_hz);
    double phase = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::size_t quarter = i / (kRate_hz / 4);
        const double pitch_hz = 400 + 7.0 * static_cast<double>(quarter % 150);
        phase += 2 * std::numbers::pi * pitch_hz / kRate_hz;
        frames[i] = 0.5 * std::sin(phase);
    }
    return korvel_test::WriteRecording(path, kRate_hz, frames);
}

// The last row with a line, in columns 0..597.
int LastRow(const Picture& p) {
    int last = 79;
    for (int y = 80; y < 340; ++y)
        for (int x = 0; x < 598; ++x)
            if (p.At(x, y) != 0) last = y;
    return last;
}

bool SameRows(const Picture& a, int ya, const Picture& b, int yb) {
    for (int x = 0; x < 598; ++x)
        if (a.At(x, ya) != b.At(x, yb)) return false;
    return true;
}

struct RestartCase {
    const char* name;
    const char *open, *close;  // the script that stops capture, and the one that restarts it
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class CaptureRestart : public ScriptedRun, public ::testing::WithParamInterface<RestartCase> {
protected:
    CaptureRestart() : ScriptedRun("korvel-capture-restart") {}
};

// The line drawn before each stop is seen while capture is stopped; the
// first line after the restart comes one row below it (the S/N menu puts
// its marker over the one before) and must be another.
TEST_P(CaptureRestart, NoTwoLinesAlike) {
    ASSERT_TRUE(WriteChangingPitch(dir_.Path() / "rx.wav", 80));
    // Six restarts after 10 s of lines, 5.25 and 5.75 s apart, so that
    // capture stops after either half, never on a boundary: about 70 lines.
    constexpr int kRestarts = 6;
    std::string script = "wait 10.25\n";
    for (int i = 0; i < kRestarts; ++i)
        script += std::string(GetParam().open) + "snapshot during" + std::to_string(i) + ".png\n" + GetParam().close +
                  (i % 2 ? "wait 5.75\n" : "wait 5.25\n");
    script += "snapshot lines.png\nquit\n";
    const auto r = Play(script, {"--source", "wav:rx.wav"});
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Picture lines = Shot("lines.png");
    const int last = LastRow(lines);
    EXPECT_GE(last - 79, 60) << "rows drawn";
    for (int y = 80; y < last; ++y)
        EXPECT_FALSE(SameRows(lines, y, lines, y + 1)) << "rows " << y - 80 << " and " << y - 79;
    for (int i = 0; i < kRestarts; ++i) {
        const Picture during = Shot("during" + std::to_string(i) + ".png");
        const int stop = LastRow(during);
        EXPECT_FALSE(SameRows(during, stop, lines, stop + 1)) << "restart " << i << ": row " << stop - 79;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CaptureRestart,
    ::testing::Values(RestartCase{"SNMenu", "key n\nwait 0.6\n", "key Down\nkey Down\nkey Enter\n"},
                      RestartCase{"SynchronousSetup", "click left 20 4\nwait 0.5\n", "key Enter\n"},
                      RestartCase{"CallLookup", "key f\nwait 0.5\n", "key Esc\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
