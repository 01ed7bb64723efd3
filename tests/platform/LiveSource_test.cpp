// SPDX-License-Identifier: GPL-3.0-or-later
// Live capture: the card runs on the machine clock whatever the device does
// (late, stalled, lost, drifting), and the machine's side: the device opened
// at boot, --list-devices, and the line naming the source after a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/FFTUn.h"
#include "platform/Crt.h"
#include "platform/Rtl.h"
#include "platform/backend/Backend.h"
#include "platform/machine/Clock.h"
#include "platform/machine/Machine.h"
#include "platform/sound/LiveSource.h"
#include "platform/sound/SoundCard.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"
#include "support/ScopedEnv.h"
#include "support/Subprocess.h"
#include "support/TempDir.h"
#include "support/TextCount.h"

namespace {

using korvel_test::ScopedEnv;

using korvel_test::Occurrences;
using SoundCard::LiveSource;

// Sample k of every fake device; never 128, so silence tells itself apart.
std::uint8_t Pattern(std::uint64_t k) { return static_cast<std::uint8_t>(k % 127); }

// Whether the fake devices can be opened again, and how often that was
// tried; shared with the thread that opens them.
struct FakeHost {
    std::atomic<bool> present{false};
    std::atomic<int> opens{0};
};

// A capture device on the machine clock: from start_us (negative: from the
// first look at it) it delivers Pattern in bursts of 256 samples at rate_hz;
// it stops delivering at stop_us and is lost from lost_us on, after which it
// delivers silence if fed_when_lost, as SDL does with a dead audio server.
class FakeDevice final : public SoundCard::CaptureDevice {
public:
    struct Plan {
        std::int64_t start_us = 0;
        double rate_hz = SoundCard::kLiveRate_hz;
        std::int64_t stop_us = INT64_MAX;
        std::int64_t lost_us = INT64_MAX;
        bool fed_when_lost = false;
    };
    explicit FakeDevice(Plan plan, std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>())
        : plan_(plan), host_(std::move(host)) {}

    std::size_t Waiting() override {
        Arrive();
        return backlog_.size();
    }
    void Take(std::span<std::uint8_t> samples) override {
        EXPECT_LE(samples.size(), backlog_.size()) << "no more than are waiting";
        for (std::uint8_t& s : samples) {
            s = backlog_.front();
            backlog_.pop_front();
        }
    }
    void Drop(std::size_t count) override {
        EXPECT_LE(count, backlog_.size());
        dropped += count;
        backlog_.erase(backlog_.begin(), backlog_.begin() + static_cast<std::ptrdiff_t>(count));
    }
    bool Lost() override { return Clock::Now_us() >= plan_.lost_us; }
    // Opened again: a device that delivers from its first look on.
    Opener Reopener() const override {
        return [host = host_]() -> std::unique_ptr<SoundCard::CaptureDevice> {
            ++host->opens;
            if (!host->present) return nullptr;
            return std::make_unique<FakeDevice>(Plan{.start_us = -1}, host);
        };
    }

    std::size_t Backlog() const { return backlog_.size(); }
    std::uint64_t dropped = 0;

private:
    void Arrive() {
        if (plan_.start_us < 0) plan_.start_us = Clock::Now_us();
        const bool fed = plan_.fed_when_lost && Clock::Now_us() >= plan_.lost_us;
        const std::int64_t now_us = std::min({Clock::Now_us(), plan_.stop_us, fed ? INT64_MAX : plan_.lost_us});
        if (now_us < plan_.start_us) return;
        const auto due =
            static_cast<std::uint64_t>(static_cast<double>(now_us - plan_.start_us) * plan_.rate_hz / 1e6) / 256 * 256;
        for (; made_ < due; ++made_) backlog_.push_back(fed ? 128 : Pattern(made_));
    }

    Plan plan_;
    std::shared_ptr<FakeHost> host_;
    std::deque<std::uint8_t> backlog_;
    std::uint64_t made_ = 0;
};

constexpr std::uint32_t kPeriod_us = 122;
constexpr double kRate_hz = 1e6 / kPeriod_us;

class LiveSourceTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::Configure(true, 0); }
    void TearDown() override { Clock::Configure(false, 0); }

    // A live source on a fake device, started by the card at time 0.
    FakeDevice& Start(FakeDevice::Plan plan, const std::string& source = "live:fake") {
        auto device = std::make_unique<FakeDevice>(plan, host_);
        FakeDevice& fake = *device;
        source_.emplace(std::move(device), source);
        source_->SetPeriod(kPeriod_us, Clock::Now_us());
        return fake;
    }

    // What the card hears until machine time until_s, reading every 10 ms;
    // the largest backlog the device had meanwhile goes to max_backlog.
    std::vector<std::uint8_t> Listen(double until_s, FakeDevice* device = nullptr) {
        std::vector<std::uint8_t> heard;
        while (Clock::Now_us() < static_cast<std::int64_t>(until_s * 1e6)) {
            Clock::Advance_us(10'000);
            std::vector<std::uint8_t> part(source_->Ready(Clock::Now_us()));
            source_->Read(part);
            heard.insert(heard.end(), part.begin(), part.end());
            if (device) max_backlog = std::max(max_backlog, device->Backlog());
            // The device is opened again on a thread of its own, in real time.
            if (source_->Lost()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return heard;
    }

    std::shared_ptr<FakeHost> host_ = std::make_shared<FakeHost>();
    std::optional<LiveSource> source_;
    std::size_t max_backlog = 0;
};

struct LossCase {
    const char* name;
    const char* source;
    FakeDevice::Plan plan;  // the device goes at 4 s
    const char* said;       // the line on its loss, after "korvel: "
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class LiveSourceLoss : public LiveSourceTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LiveSourceLoss, IsSaidOnceTriedAgainEveryFewSecondsAndPickedUpWhenBack) {
    const LossCase c = GetParam();
    Start(c.plan, c.source);
    ::testing::internal::CaptureStderr();
    // A device that stops delivering plays out its quarter second of backlog,
    // then three seconds of nothing must pass before a word.
    const std::vector<std::uint8_t> heard = Listen(7.0);
    const std::string early = ::testing::internal::GetCapturedStderr();
    if (c.plan.stop_us != INT64_MAX) {
        EXPECT_EQ(early, "") << "no word before three quiet seconds";
    }
    ::testing::internal::CaptureStderr();
    const std::vector<std::uint8_t> gone = Listen(20.0);
    const std::string lost = early + ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(lost, "korvel:"), 1u) << lost;
    EXPECT_EQ(lost.rfind(std::string("korvel: ") + c.said, 0), 0u) << lost;
    EXPECT_NE(lost.find(std::string("--source ") + c.source + "); the input is flat"), std::string::npos) << lost;
    EXPECT_TRUE(source_->Lost());
    // Every three seconds, not at every read of the card.
    EXPECT_GE(host_->opens, 4);
    EXPECT_LE(host_->opens, 6);

    host_->present = true;
    ::testing::internal::CaptureStderr();
    const std::vector<std::uint8_t> back = Listen(30.0);
    const std::string again = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(again, "korvel:"), 1u) << again;
    EXPECT_NE(again.find(" is back (--source " + std::string(c.source) + "); capture resumes"), std::string::npos)
        << again;
    EXPECT_FALSE(source_->Lost());

    // Before the loss the device's samples in order, then silence, and
    // within the next attempt and a quarter second the new device's samples.
    const auto at = [](double s) { return static_cast<std::size_t>(s * kRate_hz); };
    for (std::size_t i = at(0.3); i < at(3.9); ++i) ASSERT_EQ(heard[i], Pattern(i - at(0.3) + heard[at(0.3)])) << i;
    for (std::size_t i = at(4.3); i < heard.size(); ++i) ASSERT_EQ(heard[i], 128) << i;
    EXPECT_EQ(gone, std::vector<std::uint8_t>(gone.size(), 128));
    const auto first = std::find_if(back.begin(), back.end(), [](std::uint8_t s) { return s != 128; });
    ASSERT_LT(first - back.begin(), static_cast<std::ptrdiff_t>(at(LiveSource::kRetry_s + 0.5)));
    for (auto s = first; s != back.end(); ++s) ASSERT_EQ(*s, Pattern(static_cast<std::uint64_t>(s - first)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LiveSourceLoss,
    ::testing::Values(
        LossCase{"Lost", "live:fake", {.lost_us = 4'000'000}, "capture device \"fake\" is lost (the host stopped it;"},
        // SDL goes on feeding a device whose audio server died with silence.
        LossCase{"LostAndFedSilence",
                 "live",
                 {.lost_us = 4'000'000, .fed_when_lost = true},
                 "the default capture device is lost (the host stopped it;"},
        LossCase{
            "Stalled", "live:fake", {.stop_us = 4'000'000}, "capture device \"fake\" is lost (no samples for 3 s;"}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

TEST_F(LiveSourceTest, ADeviceFasterThanTheClockDropsOldSamplesAndNeverGoesQuiet) {
    FakeDevice& device = Start({.rate_hz = SoundCard::kLiveRate_hz * 1.01});
    const std::vector<std::uint8_t> heard = Listen(180, &device);
    EXPECT_LE(max_backlog, LiveSource::kMaxBacklog_samples + 512) << "the backlog stays bounded";
    EXPECT_GT(device.dropped, 0u);
    const auto first = static_cast<std::size_t>(0.3 * kRate_hz);
    EXPECT_EQ(std::count(heard.begin() + static_cast<std::ptrdiff_t>(first), heard.end(), 128), 0);
}

TEST_F(LiveSourceTest, ADeviceSlowerThanTheClockPausesToRefillAndLosesNothing) {
    FakeDevice& device = Start({.rate_hz = SoundCard::kLiveRate_hz * 0.99});
    const std::vector<std::uint8_t> heard = Listen(180, &device);
    EXPECT_LE(max_backlog, LiveSource::kBacklog_samples + 512);
    EXPECT_EQ(device.dropped, 0u);
    std::vector<std::uint8_t> samples;
    std::copy_if(heard.begin(), heard.end(), std::back_inserter(samples), [](std::uint8_t s) { return s != 128; });
    for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(samples[i], Pattern(i)) << i;
    // A quarter second of refill each time the backlog runs dry, about every
    // 25 s: about 1 % of the time, besides the start.
    const double silent = static_cast<double>(heard.size() - samples.size()) / static_cast<double>(heard.size());
    EXPECT_GT(silent, 0.008);
    EXPECT_LT(silent, 0.02);
}

// ---------------------------------------------------------------- the program on a late device

struct LateCase {
    double start_s;
    bool said;  // later than the quiet limit: a word on stderr
};

class LateDevice : public ProgramTest, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LateDevice, TransferCheckPassesAndTheFramesGetTheSamplesOnceTheyCome) {
    const LateCase c = GetParam();
    const std::int64_t configured_us = Clock::Now_us();
    ASSERT_TRUE(SoundCard::Configure(
        "live:late", std::make_unique<FakeDevice>(
                         FakeDevice::Plan{.start_us = configured_us + static_cast<std::int64_t>(c.start_s * 1e6)})));
    std::vector<std::uint8_t> heard;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = RunStarted([&] {
        Varibl::WindowFilter = 0;  // the frame as it came
        for (int half = 0; half < (c.start_s + 3) * 2; ++half) {
            FFTUn::WaitforInput();
            FFTUn::CopySamplesandLevel();
            for (int i = 0; i < 4096; ++i) heard.push_back(static_cast<std::uint8_t>(Varibl::X[i] + Varibl::DCbiasX));
        }
    });
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out.find("DMA does not run"), std::string::npos) << out;
    EXPECT_EQ(Occurrences(err, "no samples from the capture device in the first 3 s"), c.said ? 1u : 0u) << err;

    // Silence, then the device's samples from its first one on, a quarter
    // second after they began to come.
    const auto first = std::find_if(heard.begin(), heard.end(), [](std::uint8_t s) { return s != 128; });
    ASSERT_NE(first, heard.end());
    const double first_s = static_cast<double>(first - heard.begin()) / kRate_hz;
    EXPECT_GT(first_s, c.start_s + 0.2);
    EXPECT_LT(first_s, c.start_s + 0.3);
    for (auto s = first; s != heard.end(); ++s)
        ASSERT_EQ(*s, Pattern(static_cast<std::uint64_t>(s - first))) << s - heard.begin();
}

INSTANTIATE_TEST_SUITE_P(Starts, LateDevice, ::testing::Values(LateCase{1.5, false}, LateCase{5, true}));

// ---------------------------------------------------------------- through SDL

TEST(SdlCaptureTest, DeliversTheDevicesSamplesInOrder) {
    // SDL's disk driver captures from a file, in real time.
    korvel_test::TempDir dir("korvel-capture");
    const auto path = dir.Path() / "in.raw";
    std::vector<std::uint8_t> recorded(3000);
    for (std::size_t i = 0; i < recorded.size(); ++i) recorded[i] = Pattern(i * 7);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(recorded.data()), static_cast<std::streamsize>(recorded.size()));
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILEIN", path.string());
    std::string error;
    auto device = Backend::OpenCapture("", error);
    ASSERT_NE(device, nullptr) << error;
    for (int i = 0; i < 500 && device->Waiting() < recorded.size(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(device->Waiting(), recorded.size());
    std::vector<std::uint8_t> taken(recorded.size());
    device->Take(taken);
    EXPECT_EQ(taken, recorded);
    EXPECT_FALSE(device->Lost());
}

TEST(SdlCaptureTest, ADeviceThatCannotBeOpenedStopsTheBootNamingItAndTheDevicesThereAre) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string error;
    EXPECT_EQ(Backend::OpenCapture("no such device", error), nullptr);
    EXPECT_NE(error, "");

    korvel_test::TempDir dir("korvel-capture");
    Machine::Config config;
    config.headless = true;
    config.clock = Machine::ClockKind::Sim;
    config.mixer = "";
    config.drives = {{'C', dir.Path().string()}};
    config.source = "live:no such device";
    try {
        Machine::Boot(config);
        ADD_FAILURE() << "booted";
    } catch (const Machine::BootError& e) {
        EXPECT_EQ(e.exit_code, 2);
        const std::string what = e.what();
        for (const std::string& part :
             std::vector<std::string>{"--source live:no such device", "capture device \"no such device\"", error,
                                      "--list-devices", "System audio capture device"})
            EXPECT_NE(what.find(part), std::string::npos) << part << " in " << what;
    }
    Machine::Shutdown();
    // The default device of the same host opens.
    config.source = "live";
    Machine::Boot(config);
    Machine::Shutdown();
}

struct ListCase {
    std::vector<std::pair<const char*, std::string>> env;
    int code;
    const char* out;
    const char* err;  // part of standard error
};

TEST(SdlCaptureTest, ListDevicesNamesThemOrSaysThereAreNone) {
    korvel_test::TempDir dir("korvel-list");
    const std::string empty_alsa = (dir.Path() / "empty.conf").string();
    std::ofstream(empty_alsa).close();
    for (const ListCase& c : {ListCase{{{"SDL_AUDIODRIVER", "dummy"}}, 0, "System audio capture device\n", ""},
                              // ALSA with an empty configuration knows no device.
                              ListCase{{{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", empty_alsa}},
                                       0,
                                       "",
                                       "korvel: no capture devices (audio driver alsa)\n"},
                              ListCase{{{"SDL_AUDIODRIVER", "no-such-driver"}}, 1, "", "korvel: no audio: "}}) {
        SCOPED_TRACE(c.env.front().second);
        std::vector<std::unique_ptr<ScopedEnv>> env;
        for (const auto& [name, value] : c.env) env.push_back(std::make_unique<ScopedEnv>(name, value));
        const auto r = korvel_test::RunProcess(KORVEL_BINARY, {"--list-devices"}, dir.Path(), 60);
        EXPECT_EQ(r.exit_code, c.code);
        EXPECT_EQ(r.out, c.out);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

// ---------------------------------------------------------------- the line after a capture failure

// The program ends its capture failures with code 0, as the original did.
void FailsToCapture() {
    FFTUn::FindSB();
    FFTUn::SetUpDMA();
    Rtl::Halt(0);
}

void CapturesThenHalts() {
    FFTUn::FindSB();
    FFTUn::SetUpDMA();
    Crt::Delay(100);
    FFTUn::CutOffDMA();
    Rtl::Halt(0);
}

// A DSP that never takes a command: "WPORT not RDY".
void FailsOnAStuckCard() {
    SoundCard::SetWriteStatusStuck(true);
    FailsToCapture();
}

void RunTimeError() { Rtl::Halt(2); }

void LeavesWithoutCapture() {}

TEST(CaptureFailureLine, NamesTheSourceOnlyWhenTheCardNeverMovedASample) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    korvel_test::TempDir dir("korvel-failure");
    struct Case {
        const char* source;
        void (*program)();
        int code;
        const char* err;
    };
    for (const Case& c :
         {Case{"none", &FailsToCapture, 1, "korvel: no sound card (--source none)\n"},
          Case{"live", &FailsOnAStuckCard, 1,
               "korvel: no samples from the sound card (--source live); see --list-devices\n"},
          Case{"sim:4", &FailsOnAStuckCard, 1, "korvel: no samples from the sound card (--source sim:4)\n"},
          Case{"silence", &CapturesThenHalts, 0, ""}, Case{"none", &RunTimeError, 2, ""},
          Case{"none", &LeavesWithoutCapture, 0, ""}}) {
        SCOPED_TRACE(c.source);
        korvel_test::ResetProgramState();
        std::vector<std::string> args = {"korvel",   "--headless", "--clock", "sim",
                                         "--source", c.source,     "--drive", "C=" + dir.Path().string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Machine::Run(static_cast<int>(argv.size()), argv.data(), c.program, "KORVEL"), c.code);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err);
    }
    korvel_test::ResetProgramState();
}

}  // namespace
