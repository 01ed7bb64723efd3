// SPDX-License-Identifier: GPL-3.0-or-later
// The local clock made UT: the hour's carry into day, month and year, in
// both directions, across month ends of normal and leap years.
#include <gtest/gtest.h>

#include <cstdint>

#include "astro/Timeadj.h"

namespace {

struct Moment {
    std::uint16_t year, month, day, hour, minute, second;
    bool operator==(const Moment&) const = default;
};

struct AdjCase {
    const char* name;
    std::int16_t offset;
    Moment local, ut;
};

void PrintTo(const Moment& m, std::ostream* os) {
    *os << m.year << '-' << m.month << '-' << m.day << ' ' << m.hour << ':' << m.minute << ':' << m.second;
}

class AdjTimeCases : public ::testing::TestWithParam<AdjCase> {};

TEST_P(AdjTimeCases, CarriesTheHourIntoTheDate) {
    const AdjCase& c = GetParam();
    Moment ut{};
    Timeadj::AdjTime(c.offset, c.local.year, c.local.month, c.local.day, c.local.hour, c.local.minute, c.local.second,
                     ut.year, ut.month, ut.day, ut.hour, ut.minute, ut.second);
    EXPECT_EQ(ut, c.ut);
}

INSTANTIATE_TEST_SUITE_P(
    Timeadj, AdjTimeCases,
    ::testing::Values(AdjCase{"IntoTheNewYear", 6, {1999, 12, 31, 19, 30, 0}, {2000, 1, 1, 1, 30, 0}},
                      AdjCase{"BackToALeapDay", -1, {2000, 3, 1, 0, 15, 0}, {2000, 2, 29, 23, 15, 0}},
                      AdjCase{"BackToTheEndOfAPlainFebruary", -1, {1999, 3, 1, 0, 15, 0}, {1999, 2, 28, 23, 15, 0}},
                      AdjCase{"BackIntoTheOldYear", -2, {2001, 1, 1, 1, 0, 0}, {2000, 12, 31, 23, 0, 0}},
                      // Hour plus offset exactly 24 is 0h of the next day; exactly 0 stays in the day.
                      AdjCase{"HourPlusOffsetIsTwentyFour", 5, {2026, 12, 31, 19, 30, 0}, {2027, 1, 1, 0, 30, 0}},
                      AdjCase{"HourPlusOffsetIsZero", -5, {2026, 3, 1, 5, 0, 0}, {2026, 3, 1, 0, 0, 0}},
                      AdjCase{"LastHourPlusOne", 1, {2026, 6, 30, 23, 59, 59}, {2026, 7, 1, 0, 59, 59}},
                      AdjCase{"NoOffset", 0, {2026, 12, 21, 7, 42, 5}, {2026, 12, 21, 7, 42, 5}},
                      AdjCase{"OntoALeapDay", 5, {2000, 2, 28, 20, 10, 7}, {2000, 2, 29, 1, 10, 7}},
                      AdjCase{"PastAPlainFebruary", 5, {2001, 2, 28, 20, 10, 7}, {2001, 3, 1, 1, 10, 7}},
                      AdjCase{"PastAThirtyDayMonth", 3, {2026, 4, 30, 22, 59, 59}, {2026, 5, 1, 1, 59, 59}},
                      AdjCase{"BackToAThirtyDayMonth", -5, {2026, 5, 1, 3, 0, 0}, {2026, 4, 30, 22, 0, 0}},
                      AdjCase{"WithinTheDay", -5, {2026, 5, 2, 3, 0, 0}, {2026, 5, 1, 22, 0, 0}},
                      AdjCase{"LargestOffsets", 23, {2026, 6, 15, 23, 1, 2}, {2026, 6, 16, 22, 1, 2}},
                      AdjCase{"LargestNegativeOffset", -23, {2026, 6, 15, 0, 1, 2}, {2026, 6, 14, 1, 1, 2}},
                      // Every fourth year from 1996 leaps, 2100 too: no century rule.
                      AdjCase{"EveryFourthYearLeaps", 4, {2100, 2, 28, 21, 0, 0}, {2100, 2, 29, 1, 0, 0}},
                      AdjCase{"BeforeTheReferenceYear", 4, {1992, 2, 28, 21, 0, 0}, {1992, 2, 29, 1, 0, 0}},
                      // One carry only: an offset past a day leaves the hour out of range.
                      AdjCase{"OffsetPastADay", 30, {2026, 6, 15, 23, 0, 0}, {2026, 6, 16, 29, 0, 0}}),
    [](const ::testing::TestParamInfo<AdjCase>& info) { return std::string(info.param.name); });

}  // namespace
