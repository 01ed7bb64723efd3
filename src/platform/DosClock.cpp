// SPDX-License-Identifier: GPL-3.0-or-later
// Dos: the clock services over the machine's clock. Setting the time moves
// the program's own offset; the host clock is never touched.
#include "platform/Dos.h"
#include "platform/machine/Clock.h"

namespace Dos {

void GetTime(std::uint16_t& hour, std::uint16_t& minute, std::uint16_t& second, std::uint16_t& sec100) {
    const Clock::LocalDateTime t = Clock::Local();
    hour = static_cast<std::uint16_t>(t.hour);
    minute = static_cast<std::uint16_t>(t.minute);
    second = static_cast<std::uint16_t>(t.second);
    sec100 = static_cast<std::uint16_t>(t.sec100);
}

void GetDate(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::uint16_t& day_of_week) {
    const Clock::LocalDateTime t = Clock::Local();
    year = static_cast<std::uint16_t>(t.year);
    month = static_cast<std::uint16_t>(t.month);
    day = static_cast<std::uint16_t>(t.day);
    day_of_week = static_cast<std::uint16_t>(t.day_of_week);  // 0 = Sunday, as DOS
}

void SetTime(std::uint16_t hour, std::uint16_t minute, std::uint16_t second, std::uint16_t sec100) {
    if (hour > 23 || minute > 59 || second > 59 || sec100 > 99) return;  // DOS refused it silently
    auto of_day_us = [](std::int64_t h, std::int64_t m, std::int64_t s, std::int64_t c) {
        return ((h * 60 + m) * 60 + s) * 1000000 + c * 10000;
    };
    // The offset moves by the difference of the two times of day, so the
    // date stays and the next reading is the time set (the microseconds
    // below the hundredth carry on).
    const Clock::LocalDateTime now = Clock::Local();
    Clock::ShiftLocal_us(of_day_us(hour, minute, second, sec100) -
                         of_day_us(now.hour, now.minute, now.second, now.sec100));
}

}  // namespace Dos
