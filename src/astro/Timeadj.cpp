// SPDX-License-Identifier: GPL-3.0-or-later
// Timeadj: local clock to UT.
#include "astro/Timeadj.h"

#include <array>

#include "platform/Dos.h"
#include "state/Varibl.h"

namespace Timeadj {

namespace {

constexpr std::uint16_t LeapYr = 1996;  // the reference leap year

}  // namespace

void AdjTime(std::int16_t Offset, std::uint16_t Year, std::uint16_t Month, std::uint16_t Day, std::uint16_t Hour,
             std::uint16_t Minute, std::uint16_t Second, std::uint16_t& YearZ, std::uint16_t& MonthZ,
             std::uint16_t& DayZ, std::uint16_t& HourZ, std::uint16_t& MinuteZ, std::uint16_t& SecondZ) {
    std::array<std::uint16_t, 13> MaxDay{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};  // [1..12]
    // The subtraction is done in int, so years before the reference work too: 1992 gives -4, whose
    // remainder is 0.
    if ((Year - LeapYr) % 4 == 0) MaxDay[2] = 29;

    SecondZ = Second;
    MinuteZ = Minute;
    YearZ = Year;
    MonthZ = Month;
    DayZ = Day;

    // The sum must be signed: hour 3 with Offset -5 gives -2, which the second branch below turns
    // into 22 of the day before.
    std::int16_t TempHr = static_cast<std::int16_t>(Hour + Offset);
    if (TempHr > 23) {
        TempHr = static_cast<std::int16_t>(TempHr - 24);
        DayZ = static_cast<std::uint16_t>(Day + 1);
        // Month has to be 1..12, as it indexes the table. 23h on 31 December with Offset 5 makes
        // hour 4 and day 32, which becomes day 1 of month 13 and so 1 January of the next year.
        if (DayZ > MaxDay[MonthZ]) {
            DayZ = 1;
            MonthZ = static_cast<std::uint16_t>(MonthZ + 1);
            if (MonthZ > 12) {
                MonthZ = 1;
                YearZ = static_cast<std::uint16_t>(YearZ + 1);
            }
        }
    }
    if (TempHr < 0) {
        TempHr = static_cast<std::int16_t>(TempHr + 24);
        if (Day == 1) {
            if (MonthZ == 1) {
                MonthZ = 12;
                YearZ = static_cast<std::uint16_t>(YearZ - 1);
            } else {
                MonthZ = static_cast<std::uint16_t>(MonthZ - 1);
            }
            // MonthZ has already stepped back, so this is the length of the month before: 1 March
            // 1996 goes to 29 February.
            DayZ = MaxDay[MonthZ];
        } else {
            DayZ = static_cast<std::uint16_t>(Day - 1);
        }
    }
    HourZ = static_cast<std::uint16_t>(TempHr);
}

// The weekday and the hundredths are read because the calls deliver them, but Moment keeps whole
// seconds only.
Moment UTNow() {
    std::uint16_t year = 0, month = 0, day = 0, day_of_week = 0, hour = 0, minute = 0, second = 0, sec100 = 0;
    Dos::GetDate(year, month, day, day_of_week);
    Dos::GetTime(hour, minute, second, sec100);
    Moment ut;
    AdjTime(Varibl::timezone, year, month, day, hour, minute, second, ut.Year, ut.Month, ut.Day, ut.Hour, ut.Minute,
            ut.Second);
    return ut;
}

}  // namespace Timeadj
