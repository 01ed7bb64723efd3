// SPDX-License-Identifier: GPL-3.0-or-later
// The sound card seen through its ports, driven as the capture code drives it.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <numbers>
#include <vector>

#include "CardTestSupport.h"
#include "platform/Dpmi.h"
#include "platform/Ports.h"
#include "platform/machine/Clock.h"
#include "platform/machine/MachineInternal.h"
#include "platform/sound/ClockedSource.h"
#include "platform/sound/SoundCard.h"
#include "support/Recording.h"

namespace {

using namespace card_test;

// The first base past the last candidate, 0x260, so it also ends the search.
constexpr std::uint16_t kNotFound = 0x270;

// The DSP reset at one base, as the search for the card does it.
bool ResetAnswers(std::uint16_t base) {
    // A reset is a 1 and then a 0 written to base + 6; the reads between only pass time.
    Ports::Out(base + 6, 1);
    for (int i = 0; i < 4; ++i) Ports::In(base + 6);
    Ports::Out(base + 6, 0);
    // Bit 7 of the status at base + 0xE says that a byte is waiting. The wait is bounded, so an
    // empty base ends it after 100 rounds, and the read of base + 0xA then fails to give 0xAA.
    for (int i = 0; i < 100; ++i) {
        Ports::In(base + 0xE);
        if (Ports::In(base + 0xE) & 0x80) break;
    }
    return Ports::In(base + 0xA) == 0xAA;
}

// Tries 0x210 to 0x260 in steps of 0x10 and stops at the first base that answers, so a result also
// shows that the lower ones are silent.
std::uint16_t FindBase() {
    std::uint16_t base = 0x210;
    while (base != kNotFound && !ResetAnswers(base)) base += 0x10;
    return base;
}

// Returns a copy, which later transfers do not change. The range has to lie inside the DOS memory.
std::vector<std::uint8_t> Bytes(std::uint32_t linear, std::size_t count) {
    auto memory = Dpmi::Memory();
    return {memory.begin() + linear, memory.begin() + linear + count};
}

// Sample k of this source is k mod 251, so a byte tells which sample it was.
class PatternSource final : public SoundCard::ClockedSource {
public:
    // 251 does not divide the ring's 8192, so samples one lap apart differ: sample 0 is 0 and
    // sample 8192 is 160.
    static std::uint8_t Pattern(std::uint64_t k) { return static_cast<std::uint8_t>(k % 251); }

protected:
    void RateChanged(double) override {}
    void Play(std::span<std::uint8_t> samples) override {
        for (auto& s : samples) s = Pattern(index_++);
    }
    // Samples passed over still count, so the first byte after a gap tells how many were dropped.
    void Pass(std::uint64_t count) override { index_ += count; }

private:
    std::uint64_t index_ = 0;
};

class SoundCardTest : public ::testing::Test {
protected:
    // Tests with several cases call this again for each, because their expected values count from
    // time 0 and from cleared memory.
    void SetUp() override {
        Clock::Configure(true, 0);
        Machine::Internal::ResetPoll();  // count reads poll the machine, as after boot
        Dpmi::Reset();
    }
    // The card is static and would otherwise stay configured for the next test.
    void TearDown() override { SoundCard::Shutdown(); }
};

TEST_F(SoundCardTest, ResetAnswersOnlyAtTheCardsBase) {
    struct Case {
        const char* source;
        std::uint16_t base;  // 0: the default
        std::uint16_t found;
    };
    for (const Case& c : {Case{"silence", 0, 0x220}, Case{"silence", 0x210, 0x210}, Case{"sim", 0x260, 0x260},
                          Case{"none", 0, kNotFound}}) {
        SCOPED_TRACE(std::string(c.source) + " at " + std::to_string(c.base));
        ASSERT_TRUE(SoundCard::Configure(c.source));
        if (c.base) SoundCard::SetBasePort(c.base);
        // The search vouches for the bases below the card; the loop that follows checks those
        // above it.
        EXPECT_EQ(FindBase(), c.found);
        // Above the card nothing answers either.
        for (std::uint16_t base = c.found + 0x10; base < kNotFound; base += 0x10) EXPECT_FALSE(ResetAnswers(base));
    }
}

TEST_F(SoundCardTest, NoCardReadsZeroOnEveryDspPort) {
    ASSERT_TRUE(SoundCard::Configure("none"));
    for (std::uint16_t base = 0x210; base <= 0x260; base += 0x10) {
        Ports::Out(base + 6, 1);
        Ports::Out(base + 6, 0);
        for (std::uint16_t port = base; port < base + 0x10; ++port) EXPECT_EQ(Ports::In(port), 0) << std::hex << port;
    }
}

TEST_F(SoundCardTest, ReadStatusShowsTheResetByteUntilItIsRead) {
    ASSERT_TRUE(SoundCard::Configure("silence"));
    // Bit 7 is clear while no byte is waiting. Only the read of 0x22A below takes the byte and
    // clears the bit again.
    EXPECT_EQ(Ports::In(0x22E) & 0x80, 0);
    Ports::Out(0x226, 1);
    Ports::Out(0x226, 0);
    EXPECT_NE(Ports::In(0x22E) & 0x80, 0);
    EXPECT_NE(Ports::In(0x22E) & 0x80, 0) << "reading the status does not take the byte";
    EXPECT_EQ(Ports::In(0x22A), 0xAA);
    EXPECT_EQ(Ports::In(0x22E) & 0x80, 0);
    // Writing 0 without a 1 before is no reset.
    Ports::Out(0x226, 0);
    EXPECT_EQ(Ports::In(0x22E) & 0x80, 0);
}

TEST_F(SoundCardTest, WriteStatusIsReadyUnlessStuck) {
    ASSERT_TRUE(SoundCard::Configure("silence"));
    EXPECT_LT(Ports::In(0x22C), 0x80);
    SoundCard::SetWriteStatusStuck(true);
    // While the status is stuck the loop ends at its own limit, with polls at 10001.
    int polls = 0;
    while (polls <= 10000 && Ports::In(0x22C) >= 0x80) ++polls;
    EXPECT_GT(polls, 10000);
    SoundCard::SetWriteStatusStuck(false);
    EXPECT_LT(Ports::In(0x22C), 0x80);
}

TEST_F(SoundCardTest, CountRunsDownAtTheProgrammedRateAndReloads) {
    struct Case {
        std::uint8_t time_constant;
        std::int64_t after_us;
    };
    // The sample period is 256 minus the time constant, in us. For 134 it is 122, so 250'000 us
    // make 2049 samples and the count is 6142. After 1'200'000 us it is 9836 samples, 1644 into
    // the second lap, and the count is 6547.
    for (const Case& c :
         {Case{134, 250'000}, Case{134, 1'200'000}, Case{134, 3'600'000'000}, Case{156, 250'000}, Case{56, 700'000}}) {
        SCOPED_TRACE(std::to_string(c.time_constant) + " after " + std::to_string(c.after_us) + " us");
        SetUp();
        ASSERT_TRUE(SoundCard::Configure("silence"));
        StartCapture(0x20000, c.time_constant);
        Clock::Advance_us(c.after_us);
        const std::int64_t samples = c.after_us / (256 - c.time_constant);
        EXPECT_NEAR(ReadCount(), 8191 - samples % 8192, 1);
    }
}

TEST_F(SoundCardTest, EachCountReadPollsTheMachineOnce) {
    ASSERT_TRUE(SoundCard::Configure("silence"));
    StartCapture(0x20000);
    const std::int64_t start_us = Clock::Now_us();
    // The first value is still the full count although the clock then stands 1 ms on: the count is
    // taken before the poll moves the time.
    EXPECT_EQ(ReadCount(), 8191);
    EXPECT_EQ(Clock::Now_us() - start_us, 1000);
    // So the start-up check sees the transfer run at its second read.
    EXPECT_LT(ReadCount(), 0x1FFE);
    EXPECT_EQ(Clock::Now_us() - start_us, 2000);
    // An address read is no poll.
    Ports::In(0x02);
    // The second byte also brings the flip-flop back to the low one.
    Ports::In(0x02);
    EXPECT_EQ(Clock::Now_us() - start_us, 2000);
}

// What the machine heard from the count reads: found new or not.
std::vector<bool> heard;
// The poll is a plain function without a context argument, so what it hears has to go into a
// variable outside the tests.
void Hear(bool found_new) { heard.push_back(found_new); }

TEST_F(SoundCardTest, ACountReadIsNewOnlyWhenTheCountEntersAnotherStretch) {
    SoundCard::SetPoll(&Hear);  // reads no longer move the clock
    ASSERT_TRUE(SoundCard::Configure("silence"));
    StartCapture(0x20000);
    // Drops polls made while the capture was set up, so that the total at the end counts the cases
    // alone.
    heard.clear();
    struct Read {
        std::int64_t samples;  // taken since the start
        std::uint16_t count;
        bool found_new;
    };
    // The stretches are the counts 8191 and 8190, then 8189 down to 0x1000, then 0x0FFF down to 0.
    // A read is new when it falls in another stretch than the read before it, and the reload after
    // count 0 enters the first one again.
    for (const Read& r : {Read{0, 8191, true},
                          {0, 8191, false},
                          {1, 8190, false},
                          {2, 8189, true},
                          {4095, 0x1000, false},
                          {4096, 0x0FFF, true},
                          {4200, 0x0F97, false},
                          {8191, 0, false},
                          {8192, 8191, true},
                          {8194, 8189, true},
                          {8192 + 4096, 0x0FFF, true}}) {
        SCOPED_TRACE(r.samples);
        AdvanceTo(r.samples * kPeriod_us);
        ASSERT_EQ(ReadCount(), r.count);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), r.found_new);
    }
    EXPECT_EQ(heard.size(), 11u) << "one poll a count read";
}

TEST_F(SoundCardTest, TheNextBoundaryIsWhereTheCountNextLooksDifferent) {
    struct Case {
        std::uint16_t count;
        std::uint32_t samples_to_boundary;
    };
    // Leaving the top two counts, dropping below the half, the terminal count.
    for (const Case& c : {Case{8191, 2}, {8190, 1}, {0x1800, 0x801}, {0x1000, 1}, {0x0FFF, 0x1000}, {0, 1}}) {
        SCOPED_TRACE(c.count);
        SetUp();
        ASSERT_TRUE(SoundCard::Configure("silence"));
        StartCapture(0x20000);
        AdvanceTo((8191 - c.count) * kPeriod_us);
        // Asked before the count is read, because that read polls the machine and moves the clock.
        const auto boundary_us = SoundCard::NextBoundary_us();
        ASSERT_EQ(ReadCount(), c.count);
        ASSERT_TRUE(boundary_us);
        // The boundary is a time on the clock, not a distance from now.
        EXPECT_EQ(*boundary_us, (8191 - c.count + c.samples_to_boundary) * kPeriod_us);
    }
}

TEST_F(SoundCardTest, ACardThatDoesNotTransferHasNoBoundary) {
    struct Case {
        const char* name;
        const char* source;
        void (*after_start)();
    };
    // 5 written to port 0x0A masks DMA channel 1, and DSP command 0xD0 halts the transfer. The
    // last case runs the count out with nothing to reload it.
    for (const Case& c : {Case{"no card", "none", [] {}}, Case{"masked", "silence", [] { Ports::Out(0x0A, 5); }},
                          Case{"halted", "silence", [] { WriteDsp(0xD0); }},
                          Case{"terminal count without auto-initialise", "silence", [] {
                                   // Mode 0x45 is a single-mode write to memory on channel 1 with
                                   // the auto-initialise bit clear.
                                   Ports::Out(0x0B, 0x45);
                                   AdvanceTo(8192 * kPeriod_us);
                               }}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_TRUE(SoundCard::Configure(c.source));
        StartCapture(0x20000);
        c.after_start();
        EXPECT_FALSE(SoundCard::NextBoundary_us());
    }
    // Halted and continued, it has one again.
    SetUp();
    ASSERT_TRUE(SoundCard::Configure("silence"));
    StartCapture(0x20000);
    WriteDsp(0xD0);
    WriteDsp(0xD4);
    EXPECT_TRUE(SoundCard::NextBoundary_us());
}

TEST_F(SoundCardTest, WithoutACardTheTransferCheckFails) {
    ASSERT_TRUE(SoundCard::Configure("none"));
    StartCapture(0x20000);
    std::uint16_t count = 0;
    // Each count read moves the clock, which is what brings the loop to its limit of one second.
    // The programmed count can be read back without a card, but it never runs down.
    while (Clock::Now_us() <= 1'000'000 && (count = ReadCount()) >= 0x1FFE) {}
    EXPECT_EQ(count, 8191);
}

TEST_F(SoundCardTest, FlipFlopIsSharedByAddressAndCount) {
    ASSERT_TRUE(SoundCard::Configure("silence"));
    // Any write to 0x0C sets the flip-flop to the low byte. 0x34 then becomes the address's low
    // byte, 0x12 the count's high byte and 0x56 its low byte, so the count reads 0x1256. The
    // address's high byte was never written and stays 0.
    Ports::Out(0x0C, 0);
    Ports::Out(0x02, 0x34);  // address low; the next byte is a high byte
    Ports::Out(0x03, 0x12);
    Ports::Out(0x03, 0x56);
    Ports::Out(0x0C, 0);
    EXPECT_EQ(ReadCount(), 0x1256);
    EXPECT_EQ(Ports::In(0x02), 0x34);
    EXPECT_EQ(Ports::In(0x02), 0x00);
}

TEST_F(SoundCardTest, SilenceLandsInTheRingAndNowhereElse) {
    ASSERT_TRUE(SoundCard::Configure("silence"));
    // A buffer whose first 8 KB would cross a page: the ring is its second half.
    Dpmi::PlaceNextBlockAt(0x2E000);
    // The low word of the result is the selector; the high word is the real-mode segment.
    const std::uint16_t selector = static_cast<std::uint16_t>(Dpmi::GlobalDosAlloc(16384));
    ASSERT_EQ(Dpmi::GetSelectorBase(selector), 0x2E000u);
    StartCapture(0x30000);
    // One whole lap and 5 ms more, so that every byte of the ring has been written.
    Clock::Advance_us(8192 * kPeriod_us + 5000);
    ReadCount();
    // Silence is 128, the middle of unsigned 8-bit samples. Untouched memory is 0, so a stray
    // write before or after the ring would show.
    EXPECT_EQ(Bytes(0x30000, 8192), std::vector<std::uint8_t>(8192, 128));
    EXPECT_EQ(Bytes(0x2E000, 0x2000), std::vector<std::uint8_t>(0x2000, 0));
    EXPECT_EQ(Bytes(0x32000, 16), std::vector<std::uint8_t>(16, 0));
}

TEST_F(SoundCardTest, SamplesLandInOrderFromTheProgrammedAddress) {
    SoundCard::ConfigureWith(std::make_unique<PatternSource>());
    StartCapture(0x4A000);
    Clock::Advance_us(500'000);
    const std::uint16_t count = ReadCount();
    // Position and count add up to 8191, but this gives the number of samples only within the
    // first lap.
    const std::size_t written = 8191 - count;
    ASSERT_EQ(written, 500'000 / kPeriod_us);
    const auto ring = Bytes(0x4A000, 8192);
    for (std::size_t i = 0; i < written; ++i) ASSERT_EQ(ring[i], PatternSource::Pattern(i)) << i;
    // The byte at the current position has not been written yet and must still be 0.
    for (std::size_t i = written; i < 8192; ++i) ASSERT_EQ(ring[i], 0) << i;
}

TEST_F(SoundCardTest, AddressWrapsWithinTheDmaPage) {
    SoundCard::ConfigureWith(std::make_unique<PatternSource>());
    // The program never places its ring so, but the 8237 would write like this.
    StartCapture(0x2F000);
    // The controller counts only the low 16 address bits, and the page stays fixed. The first
    // 0x1000 samples fill the memory up to 0x2FFFF, and the next one goes to 0x20000, not 0x30000.
    Clock::Advance_us(8192 * kPeriod_us);
    ReadCount();
    const auto top = Bytes(0x2F000, 0x1000);
    const auto wrapped = Bytes(0x20000, 0x1000);
    for (std::size_t i = 0; i < 0x1000; ++i) {
        ASSERT_EQ(top[i], PatternSource::Pattern(i)) << i;
        ASSERT_EQ(wrapped[i], PatternSource::Pattern(0x1000 + i)) << i;
    }
    EXPECT_EQ(Bytes(0x30000, 0x1000), std::vector<std::uint8_t>(0x1000, 0));
}

TEST_F(SoundCardTest, HaltAndMaskKeepThePositionAndDropWhatArrives) {
    // Each stop: how to stop, how to go on.
    struct Stop {
        const char* name;
        std::uint16_t port;
        std::uint8_t stop, resume;
    };
    // The halt is a DSP command and the mask a DMA one: on port 0x0A, 5 masks channel 1 and 1
    // opens it again.
    for (const Stop& s : {Stop{"halt", 0x22C, 0xD0, 0xD4}, Stop{"mask", 0x0A, 5, 1}}) {
        SCOPED_TRACE(s.name);
        SetUp();
        SoundCard::ConfigureWith(std::make_unique<PatternSource>());
        StartCapture(0x40000);
        AdvanceTo(100'000);
        Ports::Out(s.port, s.stop);
        // Taken from the clock instead of assuming that it stands at exactly 100'000.
        const std::int64_t stopped_us = Clock::Now_us();
        AdvanceTo(400'000);
        const std::uint16_t at_stop = ReadCount();
        const std::size_t position = 8191 - at_stop;
        EXPECT_EQ(position, static_cast<std::size_t>(stopped_us / kPeriod_us));
        Ports::Out(s.port, s.resume);
        const std::int64_t resumed_us = Clock::Now_us();
        AdvanceTo(500'000);
        const std::size_t moved = at_stop - ReadCount();
        // Samples fall on a grid that starts at time 0, so each time is divided on its own. With a
        // period of 100, going from 190 to 210 takes one sample although only 20 us pass.
        EXPECT_EQ(moved, static_cast<std::size_t>(500'000 / kPeriod_us - resumed_us / kPeriod_us));
        // The first byte after the stop is the first sample after the resume.
        const auto ring = Bytes(0x40000, 8192);
        // The neighbours in the ring are the last sample before the stop and the first after the
        // resume. What arrived between them is used up by the source but leaves no hole in the
        // ring.
        EXPECT_EQ(ring[position - 1], PatternSource::Pattern(stopped_us / kPeriod_us - 1));
        EXPECT_EQ(ring[position], PatternSource::Pattern(resumed_us / kPeriod_us));
    }
}

TEST_F(SoundCardTest, ResetEndsTheTransfer) {
    ASSERT_TRUE(SoundCard::Configure("silence"));
    StartCapture(0x20000);
    AdvanceTo(200'000);
    Ports::Out(0x226, 1);
    Ports::Out(0x226, 0);
    const std::uint16_t count = ReadCount();
    // The reset stops the DSP but not the DMA controller, so the count stays where it was.
    EXPECT_EQ(count, 8191 - 200'000 / kPeriod_us);
    WriteDsp(0xD4);  // continue does not restart it
    AdvanceTo(800'000);
    EXPECT_EQ(ReadCount(), count);
    // A new start command picks the transfer up at the controller's old position; the DMA is not
    // programmed again.
    WriteDsp(0x2C);
    AdvanceTo(900'000);
    EXPECT_LT(ReadCount(), count);
}

TEST_F(SoundCardTest, ArgumentBytesOfOtherCommandsAreNotCommands) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        bool runs;
    };
    // A 0x2C starts the transfer only where a command is expected. After 0xE0, which takes one
    // argument, it is swallowed, but after 0xE0, 0x00 it runs. 0x48 and 0x14 take two arguments,
    // 0xC6 three, 0xD1 and 0xD3 none.
    for (const Case& c :
         {Case{{0x2C}, true}, Case{{0xE0, 0x2C}, false}, Case{{0x48, 0x2C, 0x2C}, false},
          Case{{0x14, 0x00, 0x2C}, false}, Case{{0xD1, 0x2C}, true}, Case{{0xD3, 0x2C}, true},
          Case{{0x40, 0x2C}, false}, Case{{0xC6, 0x00, 0x2C, 0x2C}, false}, Case{{0xE0, 0x00, 0x2C}, true}}) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        SetUp();
        ASSERT_TRUE(SoundCard::Configure("silence"));
        // Only the DMA side is set up here, so the count can move only if the bytes below start
        // the DSP.
        ProgramDma(0x20000);
        for (std::uint8_t b : c.bytes) WriteDsp(b);
        AdvanceTo(100'000);
        EXPECT_EQ(ReadCount() < 8191, c.runs);
    }
}

TEST_F(SoundCardTest, ALongGapIsCaughtUpAtOnceWithTheNewestSamples) {
    SoundCard::ConfigureWith(std::make_unique<PatternSource>());
    StartCapture(0x60000);
    // A thousand hours: the card must not make every sample of them.
    const std::int64_t gap_us = 3'600'000'000'000;
    Clock::Advance_us(gap_us);
    const std::uint64_t samples = gap_us / kPeriod_us;
    EXPECT_EQ(ReadCount(), 8191 - samples % 8192);
    const auto ring = Bytes(0x60000, 8192);
    for (std::uint64_t i = 0; i < 8192; ++i) {
        // The newest sample that landed at ring byte i.
        const std::uint64_t back = (samples - 1 - i) % 8192;
        ASSERT_EQ(ring[i], PatternSource::Pattern(samples - 1 - back)) << i;
    }
}

std::vector<std::uint8_t> SimRing(const char* source, std::int64_t step_us) {
    Clock::Configure(true, 0);
    Dpmi::Reset();
    EXPECT_TRUE(SoundCard::Configure(source));
    StartCapture(0x20000);
    // The reads at each step move the clock as well, so runs with different steps would drift
    // apart. The loop stops short of 900'000 and the AdvanceTo after it brings every run to the
    // same end.
    while (Clock::Now_us() + step_us < 900'000) {
        Clock::Advance_us(step_us);
        ReadCount();
    }
    AdvanceTo(900'000);
    ReadCount();
    auto bytes = Bytes(0x20000, 8192);
    SoundCard::Shutdown();
    return bytes;
}

TEST_F(SoundCardTest, SimIsTheSameForASeedHoweverItIsRead) {
    const auto first = SimRing("sim:7", 300'000);
    // The repeat shows that nothing carries over between runs; the 7 ms steps show that the size
    // of the pieces read does not change the samples.
    EXPECT_EQ(SimRing("sim:7", 300'000), first);
    EXPECT_EQ(SimRing("sim:7", 7'000), first);
    EXPECT_NE(SimRing("sim:8", 300'000), first);
    EXPECT_NE(SimRing("sim", 300'000), first);
}

// Frequency of the strongest bin of a block, by a plain DFT over 100..2000 Hz.
double PeakFrequency_hz(const std::vector<std::uint8_t>& block, double rate_hz) {
    const std::size_t n = block.size();
    double best = 0, best_hz = 0;
    // Bin k stands for k * rate_hz / n, so the result is only as fine as rate_hz / n: 8192 Hz over
    // 4096 samples gives steps of 2 Hz.
    for (std::size_t k = n * 100 / static_cast<std::size_t>(rate_hz); k < n * 2000 / rate_hz; ++k) {
        std::complex<double> sum;
        // Taking 128 off removes the constant part. The product k * i is reduced modulo n as an
        // integer, which leaves the angle's meaning unchanged and keeps it small and exact.
        for (std::size_t i = 0; i < n; ++i)
            sum += (block[i] - 128.0) * std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(k * i % n) / n);
        if (std::abs(sum) > best) {
            best = std::abs(sum);
            best_hz = static_cast<double>(k) * rate_hz / n;
        }
    }
    return best_hz;
}

TEST_F(SoundCardTest, WavArrivesAtTheCardsRateWithItsToneKept) {
    // The process id keeps test runs at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("card_tone_" + std::to_string(getpid()) + ".wav");
    ASSERT_TRUE(korvel_test::WriteRecording(path, 44100, korvel_test::Tone(44100, 500, 1, 16000.0 / 32768)));
    ASSERT_TRUE(SoundCard::Configure("wav:" + path.string()));
    StartCapture(0x20000);
    AdvanceTo(500'000);
    EXPECT_EQ(ReadCount(), 8191 - 500'000 / kPeriod_us);
    const auto half = Bytes(0x20000, 4096);
    EXPECT_NEAR(PeakFrequency_hz(half, 1e6 / kPeriod_us), 500, 2.1);
    // An amplitude of 16000 out of 32768 is about 62 out of 128 in 8-bit samples.
    EXPECT_NEAR(*std::max_element(half.begin(), half.end()), 128 + 62, 2);
    // After its end the input is flat.
    AdvanceTo(1'900'000);
    ReadCount();
    // The place in the second lap where the next sample goes. It has to be at least 4000, or the
    // block checked below would begin before the ring.
    const std::size_t end_position = (1'900'000 / kPeriod_us) % 8192;
    EXPECT_EQ(Bytes(0x20000 + static_cast<std::uint32_t>(end_position) - 4000, 4000),
              std::vector<std::uint8_t>(4000, 128));
    std::filesystem::remove(path);
}

TEST_F(SoundCardTest, MalformedSourcesAreRefused) {
    // The refusals cover an empty argument, a seed that is not a plain number, a name in the wrong
    // case and a file that cannot be opened.
    for (const char* source : {"wav:", "sim:abc", "sim:", "sim:-3", "sim:1x", "live:", "bogus", "SIM", "",
                               "wav:/nonexistent/dir/tone.wav"}) {
        SCOPED_TRACE(source);
        std::string why;
        EXPECT_FALSE(SoundCard::Configure(source, nullptr, &why));
        EXPECT_NE(why, "") << "a refusal says why";
        EXPECT_FALSE(SoundCard::Handles(0x03)) << "a refused source leaves no card";
    }
    // "none" is a valid choice and is accepted, unlike a refused source, though neither gives a
    // card.
    for (const char* source : {"sim", "sim:42", "silence", "none"}) EXPECT_TRUE(SoundCard::Configure(source)) << source;
}

}  // namespace
