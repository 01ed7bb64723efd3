// SPDX-License-Identifier: GPL-3.0-or-later
// MouseHost: the host side of the mouse driver: what the backends and the
// input script feed in (pointer motion, buttons) and what they draw (the
// driver's pointer). Internal to the platform.
#pragma once

#include <array>
#include <cstdint>

namespace MouseHost {

// At boot: a driver present or not (--no-mouse), 2 buttons, reset state.
void Configure(bool installed);
// Test hook: the button count the driver's reset reports (2, 3, 0xFFFF...).
void SetButtonCount(std::uint16_t count);

// The host pointer moved to a screen position; the driver keeps it within
// its limits.
void MoveTo(int x, int y);
// A button went down or up (bit 1 left, 2 right, 4 centre).
void SetButton(std::uint16_t bit, bool down);

struct View {
    bool visible = false;  // driver present and its show count at 0
    std::int16_t x = 0, y = 0;
    std::int16_t hot_x = 0, hot_y = 0;
    std::array<std::uint16_t, 32> masks{};  // screen mask, then pointer mask
    std::int16_t page = 0;
    // Counts the program's SetPosition calls, so a backend can move the
    // host pointer along.
    std::uint32_t placed = 0;
    friend bool operator==(const View&, const View&) = default;
};
View Current();

// Draws the pointer into a copy of the screen (colour indices), as the
// driver did: the screen mask ANDs, the pointer mask XORs with colour 15.
void DrawPointer(const View& view, std::uint8_t* pixels, int width, int height);

}  // namespace MouseHost
