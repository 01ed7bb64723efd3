// SPDX-License-Identifier: GPL-3.0-or-later
// MouseDriver: the mouse driver's state, shared by its function set
// (MouseDrv.cpp) and its host side (MouseHost.cpp). Internal to the platform.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace MouseDriver {

// The driver's own arrow, the shape it starts with after a reset.
constexpr std::array<std::uint16_t, 32> default_arrow = {
    0x9FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF, 0x807F, 0x803F, 0x801F, 0x800F, 0x80FF,
    0x887F, 0x987F, 0xFC3F, 0xFC3F, 0xFE3F, 0x0000, 0x2000, 0x3000, 0x3800, 0x3C00, 0x3E00,
    0x3F00, 0x3F80, 0x3FC0, 0x3E00, 0x3600, 0x2300, 0x0300, 0x0180, 0x0180, 0x0000};

struct Driver {
    bool installed = false;
    std::uint16_t button_count = 2;
    std::int16_t show_count = -1;
    std::int16_t x = 0, y = 0;
    std::int16_t min_x = 0, max_x = 639, min_y = 0, max_y = 199;
    std::uint16_t buttons = 0;
    // Buttons pressed since the last read: a click shorter than one poll
    // (both host events in one pump) still reads as down once.
    std::uint16_t pressed_since_read = 0;
    std::int16_t hot_x = 1, hot_y = 0;
    std::array<std::uint16_t, 32> masks = default_arrow;
    std::int16_t page = 0;
    std::uint32_t placed = 0;
    // What the last position read reported, to tell the poll about news.
    std::int16_t read_x = -1, read_y = -1;
    std::uint16_t read_buttons = 0;
};

inline Driver driver;

// Keeps the position within the limits.
inline void Clamp() {
    driver.x = std::clamp(driver.x, driver.min_x, driver.max_x);
    driver.y = std::clamp(driver.y, driver.min_y, driver.max_y);
}

}  // namespace MouseDriver
