// SPDX-License-Identifier: GPL-3.0-or-later
// The host side of the mouse driver: pointer motion and buttons coming in,
// and the driver's pointer drawn over a copy of the screen, never into the pages.
#include "platform/machine/MouseHost.h"

#include <algorithm>
#include <limits>

#include "platform/machine/MouseDriver.h"

using MouseDriver::driver;

namespace {

// A value outside the 16-bit range sticks at its end: 40000 becomes 32767, where a plain cast
// would wrap it to -25536 and throw the pointer to the opposite side.
std::int16_t ToInt16(int v) {
    return static_cast<std::int16_t>(
        std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

namespace MouseHost {

void Configure(bool installed) {
    // The fresh Driver wipes everything earlier calls stored, so a SetButtonCount made before
    // Configure is lost.
    driver = MouseDriver::Driver{};
    driver.installed = installed;
}

void SetButtonCount(std::uint16_t count) { driver.button_count = count; }

void MoveTo(int x, int y) {
    if (!driver.installed) return;
    driver.x = ToInt16(x);
    driver.y = ToInt16(y);
    // Clamped only after both coordinates are stored, so the limits apply to the new position as a
    // whole.
    MouseDriver::Clamp();
}

void SetButton(std::uint16_t bit, bool down) {
    if (!driver.installed) return;
    if (down) {
        driver.buttons |= bit;
        // A release leaves this bit set, so a click that begins and ends between two reads still
        // leaves its trace.
        driver.pressed_since_read |= bit;
    } else {
        driver.buttons &= static_cast<std::uint16_t>(~bit);
    }
}

View Current() {
    View view;
    view.visible = driver.installed && driver.show_count == 0;
    view.x = driver.x;
    view.y = driver.y;
    view.hot_x = driver.hot_x;
    view.hot_y = driver.hot_y;
    view.masks = driver.masks;
    view.page = driver.page;
    view.placed = driver.placed;
    return view;
}

void DrawPointer(const View& view, std::uint8_t* pixels, int width, int height) {
    if (!view.visible) return;
    const int left = view.x - view.hot_x, top = view.y - view.hot_y;
    for (int row = 0; row < 16; ++row) {
        const int y = top + row;
        if (y < 0 || y >= height) continue;
        const std::uint16_t screen_mask = view.masks[row], pointer_mask = view.masks[16 + row];
        for (int column = 0; column < 16; ++column) {
            const int x = left + column;
            if (x < 0 || x >= width) continue;
            // The top bit is the leftmost column: column 3 tests 0x1000.
            const std::uint16_t bit = static_cast<std::uint16_t>(0x8000u >> column);
            std::uint8_t& pixel = pixels[y * width + x];
            // The AND must come before the XOR: screen bit 0 with pointer bit 1 gives colour 15,
            // while 1 with 1 inverts, turning colour 6 into 9.
            if (!(screen_mask & bit)) pixel = 0;
            if (pointer_mask & bit) pixel ^= 15;
        }
    }
}

}  // namespace MouseHost
