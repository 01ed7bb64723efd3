// SPDX-License-Identifier: GPL-3.0-or-later
// A recording that ends: said once on standard error, and a headless batch
// run with no limit of its own leaves in order after the last block.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/Ports.h"
#include "platform/Session.h"
#include "platform/machine/Clock.h"
#include "support/MachineFixture.h"
#include "support/Recording.h"
#include "support/Subprocess.h"
#include "support/TempDir.h"
#include "support/TextCount.h"

namespace {

using korvel_test::Occurrences;

// A 1 kHz tone of the given length at 8000 frames a second.
void WriteTone(const std::filesystem::path& path, double seconds) {
    ASSERT_TRUE(korvel_test::WriteRecording(path, 8000, korvel_test::Tone(8000, 1000, seconds)));
}

struct LimitCase {
    const char* name;
    std::int64_t passes;
    double seconds;
    bool leaves;  // at the recording's end
};

class WavEnd : public MachineTest, public ::testing::WithParamInterface<LimitCase> {
protected:
    void SetUp() override {
        WriteTone(recording_.Path() / "half.wav", 0.5);
        config.source = "wav:" + (recording_.Path() / "half.wav").string();
        config.passes = GetParam().passes;
        config.seconds = GetParam().seconds;
        MachineTest::SetUp();
    }

    // Reads the count register, as the capture code's wait does, until
    // machine time until_s after the start; every read is a millisecond.
    void ReadCountUntil(double until_s) {
        while (Clock::Now_us() - start_us_ < static_cast<std::int64_t>(until_s * 1e6)) {
            Ports::In(0x03);
            Ports::In(0x03);
        }
    }

    korvel_test::TempDir recording_{"korvel-wav"};
    std::int64_t start_us_ = 0;
};

TEST_P(WavEnd, IsSaidOnceAndEndsABatchRunHalfARingLater) {
    start_us_ = Clock::Now_us();
    Ports::Out(0x22C, 0x40);  // time constant 134: 8196.7 samples a second
    Ports::Out(0x22C, 134);
    ::testing::internal::CaptureStderr();
    // The last frame is card sample 4099 (0.500 s); half a ring later is 1.000 s.
    ReadCountUntil(0.99);
    EXPECT_FALSE(Session::LeaveRequested());
    ReadCountUntil(1.01);
    EXPECT_EQ(Session::LeaveRequested(), GetParam().leaves);
    ReadCountUntil(3);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(
        Occurrences(err, "korvel: the recording " + (recording_.Path() / "half.wav").string() + " ended after 0.5 s"),
        1u)
        << err;
    EXPECT_EQ(Session::LeaveRequested(), GetParam().leaves);
}

INSTANTIATE_TEST_SUITE_P(Limits, WavEnd,
                         ::testing::Values(LimitCase{"NoLimit", 0, 0, true}, LimitCase{"Passes", 5, 0, false},
                                           LimitCase{"Seconds", 0, 30, false}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(WavEndRun, TheProgramOverAShortRecordingLeavesByItselfUnlessGivenALimit) {
    korvel_test::TempDir dir("korvel-wav-run");
    WriteTone(dir.Path() / "second.wav", 1);
    struct Case {
        std::vector<std::string> limit;
        bool late_snapshot;  // the run went on past 3 s
    };
    for (const Case& c : {Case{{}, false}, Case{{"--seconds", "6"}, true}}) {
        SCOPED_TRACE(c.limit.empty() ? "no limit" : "--seconds 6");
        std::filesystem::remove(dir.Path() / "early.png");
        std::filesystem::remove(dir.Path() / "late.png");
        std::vector<std::string> args = {"--headless", "--clock",        "sim",      "--start",  "2026-12-22T12:00:00",
                                         "--source",   "wav:second.wav", "--script", "input.txt"};
        args.insert(args.end(), c.limit.begin(), c.limit.end());
        {
            std::ofstream script(dir.Path() / "input.txt");
            script << "wait 1.2\nsnapshot early.png\nwait 1.8\nsnapshot late.png\n";
        }
        const korvel_test::ProcessResult r = korvel_test::RunProcess(KORVEL_BINARY, args, dir.Path(), 120);
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.out.find("Exit Error"), std::string::npos) << r.out;
        EXPECT_EQ(Occurrences(r.err, "korvel: the recording second.wav ended after 1 s"), 1u) << r.err;
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / "early.png")) << "still running just after the end";
        EXPECT_EQ(std::filesystem::exists(dir.Path() / "late.png"), c.late_snapshot);
    }
}

}  // namespace
