// SPDX-License-Identifier: GPL-3.0-or-later
// Capture: finding the card, the DMA set-up and its failures, the wait for a
// half of the ring with the load it reports, the copy into the frame, and
// the interval timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "display/MenuSt.h"
#include "engine/FFTUn.h"
#include "platform/Crt.h"
#include "platform/Dos.h"
#include "platform/Dpmi.h"
#include "platform/Graph.h"
#include "platform/Ports.h"
#include "platform/Rtl.h"
#include "platform/machine/Clock.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/SoundCard.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"
#include "support/MachineFixture.h"
#include "support/ProgramState.h"

namespace {

using namespace Varibl;

// ---------------------------------------------------------------- the copy

class CopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        korvel_test::ResetProgramState();
        buffer.assign(FFTUn::DMABufferSize, 0);
        FFTUn::SampleP = buffer.data();
    }
    void TearDown() override { korvel_test::ResetProgramState(); }

    std::vector<std::uint8_t> buffer;
};

struct HalfCase {
    std::int16_t buffer_offset, input_offset;
};

class CopyHalves : public CopyTest, public ::testing::WithParamInterface<HalfCase> {};

TEST_P(CopyHalves, BiasRemovedFromTheHalfAndLevelMeasured) {
    const HalfCase c = GetParam();
    const int start = c.buffer_offset + c.input_offset;
    for (int i = 0; i < 4096; ++i) buffer[start + i] = static_cast<std::uint8_t>((i * 7 + 3) % 256);
    FFTUn::BufferOffset = c.buffer_offset;
    InputOffset = c.input_offset;
    DCbiasX = 130;
    X[4096] = 77;
    FFTUn::CopySamplesandLevel();
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(X[i], (i * 7 + 3) % 256 - 130) << i;
    EXPECT_EQ(MinInPeak, -130);
    EXPECT_EQ(MaxInPeak, 125);
    EXPECT_EQ(X[4096], 77);
}

INSTANTIATE_TEST_SUITE_P(Offsets, CopyHalves,
                         ::testing::Values(HalfCase{0, 0}, HalfCase{0, 4096}, HalfCase{8192, 0}, HalfCase{8192, 4096}));

TEST_F(CopyTest, FlatInputAtTheBiasAndTheWindowAfterTheCopy) {
    std::fill(buffer.begin(), buffer.begin() + 4096, 128);
    FFTUn::CopySamplesandLevel();
    EXPECT_EQ(MinInPeak, 0);
    EXPECT_EQ(MaxInPeak, 0);

    buffer[0] = 200;
    buffer[2048] = 200;
    WindowFilter = 2;
    FFTUn::CopySamplesandLevel();
    EXPECT_NEAR(X[0], 72 * 0.08, 1e-12);
    EXPECT_NEAR(X[2048], 72.0, 1e-12);
    EXPECT_EQ(MaxInPeak, 72) << "the level is that of the samples before the window";
}

// ---------------------------------------------------------------- the timer

class TimerTest : public MachineTest {};

TEST_F(TimerTest, IntervalAcrossAChangeOfMinuteAndHour) {
    Dos::SetTime(10, 59, 59, 95);
    FFTUn::StartTimer();
    Crt::Delay(250);
    FFTUn::EndTimer();
    EXPECT_EQ(HourA, 10);
    EXPECT_EQ(Sec100A, 95);
    EXPECT_EQ(FFTUn::HourB, 11);
    EXPECT_EQ(FFTUn::MinuteB, 0);
    EXPECT_EQ(FFTUn::SecondB, 0);
    EXPECT_EQ(FFTUn::Sec100B, 20);
    EXPECT_EQ(FFTUn::StartTime, 10 * 360000 + 59 * 6000 + 59 * 100 + 95);
    EXPECT_EQ(FFTUn::EndTime - FFTUn::StartTime, 25);
}

// A card whose samples never come: the transfer never starts.
class StalledSource final : public SoundCard::AudioSource {
public:
    void SetPeriod(std::uint32_t, std::int64_t) override {}
    std::uint64_t Ready(std::int64_t) override { return 0; }
    void Read(std::span<std::uint8_t>) override {}
    void Skip(std::uint64_t) override {}
};

// Silence by the machine clock, one sample a period, that can stop after a
// given number of samples and go on from a later moment as if the clock had
// stood still in between. Lets a test put the card's count on an exact value.
class HeldSource final : public SoundCard::AudioSource {
public:
    void SetPeriod(std::uint32_t period_us, std::int64_t now_us) override {
        period_us_ = period_us;
        anchor_us_ = now_us - static_cast<std::int64_t>(taken_ * period_us_);
    }
    std::uint64_t Ready(std::int64_t now_us) override {
        if (stop_at_ && go_on_us_ && now_us >= *go_on_us_) {
            anchor_us_ = *go_on_us_ - static_cast<std::int64_t>(taken_ * period_us_);
            stop_at_.reset();
            go_on_us_.reset();
        }
        std::uint64_t due = now_us > anchor_us_ ? static_cast<std::uint64_t>(now_us - anchor_us_) / period_us_ : 0;
        if (stop_at_) due = std::min(due, *stop_at_);
        return due > taken_ ? due - taken_ : 0;
    }
    void Read(std::span<std::uint8_t> samples) override {
        std::fill(samples.begin(), samples.end(), 128);
        taken_ += samples.size();
    }
    void Skip(std::uint64_t count) override { taken_ += count; }

    void StopAfter(std::uint64_t samples) {
        stop_at_ = taken_ + samples;
        go_on_us_.reset();
    }
    void GoOnAt(std::int64_t time_us) { go_on_us_ = time_us; }

private:
    std::uint32_t period_us_ = 1;
    std::int64_t anchor_us_ = 0;  // when sample 0 was due
    std::uint64_t taken_ = 0;
    std::optional<std::uint64_t> stop_at_;
    std::optional<std::int64_t> go_on_us_;
};

// ---------------------------------------------------------------- finding the card and DMA

class CaptureTest : public MachineTest {
protected:
    void SetUp() override {
        korvel_test::ResetProgramState();
        MachineTest::SetUp();
    }
    void TearDown() override {
        // The conventional memory outlives the machine: give the buffer back
        // (a Halt in SetUpDMA leaves it held, as a program end did).
        if (FFTUn::DMASelector != 0) Dpmi::GlobalDosFree(FFTUn::DMASelector);
        MachineTest::TearDown();
        korvel_test::ResetProgramState();
    }

    struct Outcome {
        int code;
        std::string out;  // what the program wrote on the text screen
    };
    // Runs a body as the program does (Halt ends it).
    static Outcome RunCapturing(const std::function<void()>& body) {
        testing::internal::CaptureStdout();
        const int code = korvel_test::RunAsProgram(body);
        return {code, testing::internal::GetCapturedStdout()};
    }
    static void FindAndSetUp() {
        FFTUn::FindSB();
        FFTUn::SetUpDMA();
    }

    static std::uint16_t Count() {
        const std::uint8_t low = Ports::In(0x03);
        const std::uint8_t high = Ports::In(0x03);
        return static_cast<std::uint16_t>(low | high << 8);
    }

    // A card fed by a source the test can stop (see RunCardTo).
    void UseHeldCard() {
        auto source = std::make_unique<HeldSource>();
        held_ = source.get();
        SoundCard::ConfigureWith(std::move(source));
    }

    // Lets the card run until its count reads exactly `target` (a read takes
    // a millisecond, eight samples, so the source stops there), then holds
    // it there for `hold_ms` more of machine time before the samples go on.
    void RunCardTo(std::uint16_t target, std::uint32_t hold_ms = 0) {
        ASSERT_NE(held_, nullptr) << "UseHeldCard first";
        held_->StopAfter(static_cast<std::uint64_t>((Count() - target + 8192) % 8192));
        for (int reads = 0; Count() != target; ++reads) ASSERT_LT(reads, 2000) << "the count never reached " << target;
        held_->GoOnAt(Clock::Now_us() + static_cast<std::int64_t>(hold_ms) * 1000);
    }

    HeldSource* held_ = nullptr;  // owned by the card
};

TEST_F(CaptureTest, FindsTheCardAtItsBasePort) {
    for (std::uint16_t base : {0x220, 0x210, 0x260}) {
        SoundCard::SetBasePort(base);
        FFTUn::FindSB();
        EXPECT_EQ(FFTUn::BPORT, base);
        EXPECT_EQ(FFTUn::XPORT, base + 0x06);
        EXPECT_EQ(FFTUn::RPORT, base + 0x0A);
        EXPECT_EQ(FFTUn::WPORT, base + 0x0C);
        EXPECT_EQ(FFTUn::APORT, base + 0x0E);
    }
}

struct FailureCase {
    const char* name;
    const char* source;  // nullptr: a card whose transfer never starts
    bool write_stuck;
    const char* output;
};

class CaptureFailures : public CaptureTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CaptureFailures, MessageAndExitCodeZero) {
    const FailureCase c = GetParam();
    if (c.source) {
        ASSERT_TRUE(SoundCard::Configure(c.source));
    } else {
        SoundCard::ConfigureWith(std::make_unique<StalledSource>());
    }
    SoundCard::SetWriteStatusStuck(c.write_stuck);
    bool went_on = false;
    const Outcome o = RunCapturing([&] {
        FindAndSetUp();
        went_on = true;
    });
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, c.output);
    EXPECT_FALSE(went_on);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptureFailures,
                         ::testing::Values(FailureCase{"NoCard", "none", false,
                                                       "Sound Blaster not found!\n"
                                                       "Error .. DMA does not run\n"
                                                       "Make sure DMA for sound card is set to channel 1\n"},
                                           FailureCase{"DspNeverReady", "silence", true, "WPORT not RDY\n"},
                                           FailureCase{"TransferNeverStarts", nullptr, false,
                                                       "Error .. DMA does not run\n"
                                                       "Make sure DMA for sound card is set to channel 1\n"}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CaptureTest, TransferCheckWaitsOneSecondAlsoAcrossMidnight) {
    SoundCard::ConfigureWith(std::make_unique<StalledSource>());
    Dos::SetTime(12, 0, 0, 0);
    RunCapturing(FindAndSetUp);
    EXPECT_GT(FFTUn::EndTime - FFTUn::StartTime, 100);
    EXPECT_LE(FFTUn::EndTime - FFTUn::StartTime, 102);

    Dos::SetTime(23, 59, 59, 50);
    const Outcome o = RunCapturing(FindAndSetUp);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, "Error .. DMA does not run\nMake sure DMA for sound card is set to channel 1\n");
    ASSERT_LT(FFTUn::EndTime, FFTUn::StartTime) << "the check ended after midnight";
    const std::int32_t elapsed = FFTUn::EndTime + 8'640'000 - FFTUn::StartTime;
    EXPECT_GT(elapsed, 100);
    EXPECT_LE(elapsed, 102);
}

TEST_F(CaptureTest, SetUpStartsTheTransferAndCutOffStopsIt) {
    InputOffset = 4096;
    FindAndSetUp();
    EXPECT_EQ(InputOffset, 4096) << "the next wait waits for the first half";
    const std::uint16_t first = Count();
    Crt::Delay(100);
    EXPECT_LT(Count(), first);

    const std::uint16_t selector = FFTUn::DMASelector;
    FFTUn::CutOffDMA();
    const std::uint16_t stopped = Count();
    Crt::Delay(100);
    EXPECT_EQ(Count(), stopped);
    EXPECT_EQ(Dpmi::GlobalDosFree(selector), selector) << "the buffer is freed";
    EXPECT_EQ(FFTUn::DMASelector, 0);
    const std::uint32_t other = Dpmi::GlobalDosAlloc(64);  // takes the freed selector again
    FFTUn::CutOffDMA();                                    // as the error exit may do after the shutdown
    EXPECT_NE(Dpmi::GetSelectorBase(other & 0xFFFF), 0u) << "a second stop frees nobody's block";
    Dpmi::GlobalDosFree(other & 0xFFFF);
}

TEST_F(CaptureTest, PauseHoldsTheCountAndContinueMovesIt) {
    FindAndSetUp();
    FFTUn::PauseDMA();
    const std::uint16_t paused = Count();
    Crt::Delay(100);
    EXPECT_EQ(Count(), paused);
    FFTUn::ContinueDMA();
    Crt::Delay(100);
    EXPECT_LT(Count(), paused);
}

struct PlacementCase {
    std::uint32_t linear;
    std::int16_t buffer_offset;
};

class RingPlacement : public CaptureTest, public ::testing::WithParamInterface<PlacementCase> {};

// The ring must not cross a 64 KB page: a buffer whose offset in its page is
// 0xE000 or more puts the ring in its second half, on the next page. The
// card's samples (silence: 128) land in the ring only.
TEST_P(RingPlacement, RingStaysInsideOnePage) {
    const PlacementCase c = GetParam();
    Dpmi::PlaceNextBlockAt(c.linear);
    FindAndSetUp();
    ASSERT_EQ(FFTUn::DMABaseAdr, static_cast<std::int32_t>(c.linear));
    EXPECT_EQ(FFTUn::BufferOffset, c.buffer_offset);
    std::fill(FFTUn::SampleP, FFTUn::SampleP + FFTUn::DMABufferSize, 0);  // freed memory keeps its bytes
    Crt::Delay(1100);                                                     // more than one turn of the ring
    Count();
    const std::uint32_t ring = c.linear + static_cast<std::uint32_t>(c.buffer_offset);
    EXPECT_EQ(ring / 65536, (ring + 8191) / 65536);
    for (int i = 0; i < 16384; ++i) {
        const bool in_ring = i >= c.buffer_offset && i < c.buffer_offset + 8192;
        ASSERT_EQ(FFTUn::SampleP[i], in_ring ? 128 : 0) << "byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, RingPlacement,
                         ::testing::Values(PlacementCase{0x5E000, 8192}, PlacementCase{0x5FFF0, 8192},
                                           PlacementCase{0x5DFF0, 0}, PlacementCase{0x60000, 0}));

// ---------------------------------------------------------------- waiting for a half

struct WaitCase {
    std::int16_t input_offset;  // the half handed out last
    std::uint16_t count;        // the card's count when the wait starts
    std::int16_t cpu_percent;
    std::int16_t next_offset;  // the half handed out
    bool at_once;              // the half is there already
};

class WaitForHalf : public CaptureTest, public ::testing::WithParamInterface<WaitCase> {};

// The count stands still for the first 50 ms of the wait: a wait that must
// end at once ends with it unmoved, one that must wait sees that count
// again and again and must not end on it.
TEST_P(WaitForHalf, LoadAndTheHalfHandedOut) {
    const WaitCase c = GetParam();
    UseHeldCard();
    FindAndSetUp();
    RunCardTo(c.count, 50);
    InputOffset = c.input_offset;
    FFTUn::WaitforInput();
    EXPECT_EQ(CPUpercent, c.cpu_percent);
    EXPECT_EQ(FFTUn::CPUpercentString, Rtl::Str(c.cpu_percent));
    EXPECT_EQ(InputOffset, c.next_offset);
    // The card is writing the other half now.
    const std::uint16_t now = Count();
    EXPECT_EQ(now < 0x1000, c.next_offset == 0) << now;
    EXPECT_EQ(now == c.count, c.at_once) << now;
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitForHalf,
                         ::testing::Values(WaitCase{4096, 0x1800, 50, 0, false},  // a quarter of a half to wait
                                           WaitCase{0, 0x1800, 150, 4096, true},  // that half already passed
                                           WaitCase{0, 0x0800, 50, 4096, false}, WaitCase{4096, 0x0800, 150, 0, true},
                                           WaitCase{4096, 0x0E14, 112, 0, true},  // 12 % past the boundary
                                           // On the boundary: 0x1000 is the first half's last count,
                                           // 0x0FFF the second half's first.
                                           WaitCase{4096, 0x1000, 100, 0, false},  // one sample to wait
                                           WaitCase{0, 0x1000, 200, 4096, true},
                                           WaitCase{0, 0x0FFF, 0, 4096, false},  // a whole half to wait
                                           WaitCase{4096, 0x0FFF, 100, 0, true}));

TEST_F(CaptureTest, PendingExportEndsTheWaitAtOnce) {
    UseHeldCard();
    FindAndSetUp();
    RunCardTo(0x1800);
    InputOffset = 4096;
    SaveWAV = true;
    FFTUn::WaitforInput();
    EXPECT_EQ(InputOffset, 4096) << "the same half again";
    EXPECT_GT(Count(), 0x1700);
}

// The pointer driver present, in the run screen's graphics mode.
class PointerWait : public CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        korvel_test::StartGraphics();
        Mouse::InitMouse();
        UseHeldCard();
        FindAndSetUp();
        RunCardTo(0x1800);
        InputOffset = 4096;  // a quarter of a half to wait
    }
};

struct NudgeCase {
    std::int16_t y, after;
};

class PointerNudge : public PointerWait, public ::testing::WithParamInterface<NudgeCase> {};

// Row 40 of the waterfall is screen row 119: a pointer at rows 106 to 120
// moves up 14 rows at a time until clear of it.
TEST_P(PointerNudge, PointerLeavesTheRowBeingDrawn) {
    const NudgeCase c = GetParam();
    LineCnt = 40;
    MovePointer(300, c.y);
    FFTUn::WaitforInput();
    Mouse::ReadMouse();
    EXPECT_EQ(Mouse::MouseX, 300);
    EXPECT_EQ(Mouse::MouseY, c.after);
}

INSTANTIATE_TEST_SUITE_P(Rows, PointerNudge,
                         ::testing::Values(NudgeCase{105, 105}, NudgeCase{106, 92}, NudgeCase{110, 96},
                                           NudgeCase{120, 92}, NudgeCase{121, 121}));

TEST_F(PointerWait, ClickDuringTheWaitGoesToThePointerHandler) {
    PlayScript("wait 0.05\nclick left 420 15\n");  // the F7 button
    FFTUn::WaitforInput();
    EXPECT_EQ(MouseFlg, 32768);
    EXPECT_FALSE(Mouse::MouseClicked);
    EXPECT_EQ(InputOffset, 0);
}

}  // namespace
