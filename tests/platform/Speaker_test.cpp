// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker as the headless machine hears it: the tone log.
#include <gtest/gtest.h>

#include "MachineFixture.h"
#include "platform/Crt.h"
#include "platform/Speaker.h"
#include "platform/machine/Clock.h"
#include "platform/machine/ToneLog.h"

namespace {

// Plays tones and checks the log's entries, each a machine time in microseconds and a frequency, 0
// meaning silence.
class SpeakerLog : public MachineTest {};

TEST_F(SpeakerLog, TonesAreLoggedOnTheMachineClock) {
    const auto t0 = Clock::Now_us();
    Speaker::Sound(1000);
    Crt::Delay(40);
    Speaker::Sound(1000);  // the same tone again changes nothing
    Speaker::Sound(440);
    Crt::Delay(10);
    Speaker::NoSound();
    Speaker::NoSound();
    // Five speaker calls leave three entries, as repeats add none; the 40 ms delay puts 440 at t0
    // + 40'000.
    EXPECT_EQ(ToneLog::Entries(), (std::vector<ToneLog::Entry>{{t0, 1000}, {t0 + 40'000, 440}, {t0 + 50'000, 0}}));
}

TEST_F(SpeakerLog, TooLowAFrequencyLeavesTheSpeakerAsItWas) {
    Speaker::Sound(18);
    EXPECT_TRUE(ToneLog::Entries().empty());
    Speaker::Sound(19);
    // Zero is ignored like 18 and does not act as NoSound, so 19 stays the only entry.
    Speaker::Sound(0);
    ASSERT_EQ(ToneLog::Entries().size(), 1u);
    EXPECT_EQ(ToneLog::Entries()[0].hz, 19);
}

TEST_F(SpeakerLog, BootStartsAnEmptyLog) {
    Speaker::Sound(1000);
    Machine::Shutdown();
    Machine::Boot(config);
    EXPECT_TRUE(ToneLog::Entries().empty());
}

}  // namespace
