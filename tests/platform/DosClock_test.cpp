// SPDX-License-Identifier: GPL-3.0-or-later
// Dos: the clock services over the machine's clock.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/Dos.h"
#include "platform/machine/Clock.h"

namespace {

// 2026-12-21 10:59:59.95 as local time fields (read as UTC by the sim clock).
constexpr std::int64_t kStart_us = 1797850799'950000LL;

// Checks reading and setting the time and date over a simulated clock, so that results can be
// compared to the exact hundredth of a second. Each test starts at kStart_us, and TearDown turns
// the simulation off again. The last test is outside this fixture because it needs the real clock.
class DosClockTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::Configure(true, kStart_us); }
    void TearDown() override { Clock::Configure(false, 0); }
    struct Time {
        std::uint16_t h, m, s, c;
        friend bool operator==(const Time&, const Time&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Time& t) {
            return out << t.h << ':' << t.m << ':' << t.s << '.' << t.c;
        }
    };
    Time Now() {
        Time t{};
        Dos::GetTime(t.h, t.m, t.s, t.c);
        return t;
    }
};

TEST_F(DosClockTest, GetTimeAndDate) {
    EXPECT_EQ(Now(), (Time{10, 59, 59, 95}));
    std::uint16_t y, mo, d, dow;
    Dos::GetDate(y, mo, d, dow);
    EXPECT_EQ(y, 2026);
    EXPECT_EQ(mo, 12);
    EXPECT_EQ(d, 21);
    EXPECT_EQ(dow, 1);  // a Monday
    // 59.95 s plus 0.25 s is 60.20 s, so the carry runs through seconds, minutes and hours to
    // 11:00:00.20.
    Clock::Advance_us(250000);
    EXPECT_EQ(Now(), (Time{11, 0, 0, 20}));
}

TEST_F(DosClockTest, SetTimeMovesTheClockAndKeepsTheDate) {
    Dos::SetTime(23, 30, 15, 42);
    EXPECT_EQ(Now(), (Time{23, 30, 15, 42}));
    std::uint16_t y, mo, d, dow;
    Dos::GetDate(y, mo, d, dow);
    EXPECT_EQ(d, 21);
    Clock::Advance_us(1000000);
    EXPECT_EQ(Now(), (Time{23, 30, 16, 42}));
    // Midnight lies before the time just set, so the clock goes back within the 21st instead of on
    // to the 22nd.
    Dos::SetTime(0, 0, 0, 0);
    EXPECT_EQ(Now(), (Time{0, 0, 0, 0}));
    Dos::GetDate(y, mo, d, dow);
    EXPECT_EQ(d, 21);
}

TEST_F(DosClockTest, AnInvalidTimeIsNotApplied) {
    // Each row has one field just past its largest value: hour 24, minute 60, second 60, hundredth
    // 100.
    const Time cases[] = {{24, 0, 0, 0}, {10, 60, 0, 0}, {10, 0, 60, 0}, {10, 0, 0, 100}};
    for (const Time& c : cases) {
        Dos::SetTime(c.h, c.m, c.s, c.c);
        EXPECT_EQ(Now(), (Time{10, 59, 59, 95}));
    }
}

TEST(DosRealClockTest, SetTimeMovesOnlyTheProgramsClock) {
    Clock::Configure(false, 0);
    std::time_t before = std::time(nullptr);
    Dos::SetTime(3, 4, 5, 0);
    std::uint16_t h, m, s, c;
    Dos::GetTime(h, m, s, c);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(m, 4);
    // The real clock runs on between the two calls, so the second may already have passed 5.
    EXPECT_LE(s, 6);
    EXPECT_LE(std::time(nullptr) - before, 2);  // the host clock went on as it was
    Clock::Configure(false, 0);
}

}  // namespace
