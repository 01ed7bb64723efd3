// SPDX-License-Identifier: GPL-3.0-or-later
// Timeadj: the PC's local date and time made UT by a whole-hour offset.
#pragma once

#include <cstdint>

namespace Timeadj {

// Adds Offset hours (-23..23) to the local date and time and carries the
// change of hour into day, month and year, at most one day either way.
// Minutes and seconds pass through. Every fourth year from 1996 is a leap
// year, with no century exception. An offset outside -23..23 leaves the
// hour outside 0..23, as one carry cannot absorb it.
void AdjTime(std::int16_t Offset, std::uint16_t Year, std::uint16_t Month, std::uint16_t Day, std::uint16_t Hour,
             std::uint16_t Minute, std::uint16_t Second, std::uint16_t& YearZ, std::uint16_t& MonthZ,
             std::uint16_t& DayZ, std::uint16_t& HourZ, std::uint16_t& MinuteZ, std::uint16_t& SecondZ);

// The machine's clock read now and made UT with the station's offset
// (Varibl::timezone), as the Moon, the object, the date and the clock all
// take it.
struct Moment {
    std::uint16_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};
Moment UTNow();

}  // namespace Timeadj
