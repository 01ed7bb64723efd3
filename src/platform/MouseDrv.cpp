// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse driver: a show count, a position kept within limits, buttons, a
// graphics pointer shape and the page it is drawn on.
#include "platform/MouseDrv.h"

#include <limits>
#include <utility>

#include "platform/graph/Screen.h"
#include "platform/machine/Machine.h"
#include "platform/machine/MouseDriver.h"

using MouseDriver::Clamp;
using MouseDriver::driver;

namespace {

void ResetState() {
    // Whether a driver is there and its button count outlive a reset; everything else, show count
    // and limits included, returns to the defaults of Driver.
    std::uint16_t count = driver.button_count;
    bool installed = driver.installed;
    driver = MouseDriver::Driver{};
    driver.installed = installed;
    driver.button_count = count;
    // Whole screen: 640 x 200 in text mode, the graphics mode's size otherwise.
    if (Screen::GraphicsMode()) {
        driver.max_x = static_cast<std::int16_t>(Screen::Width() - 1);
        driver.max_y = static_cast<std::int16_t>(Screen::Height() - 1);
    }
    // The pointer starts in the middle, so the limits must be set first: a max_x of 639 gives 320.
    driver.x = static_cast<std::int16_t>((driver.max_x + 1) / 2);
    driver.y = static_cast<std::int16_t>((driver.max_y + 1) / 2);
}

}  // namespace

namespace MouseDrv {

// Returns -1 when a driver is installed and 0 when not.
std::int16_t Reset(std::int16_t& buttons) {
    if (!driver.installed) {
        buttons = 0;
        return 0;
    }
    ResetState();
    buttons = static_cast<std::int16_t>(driver.button_count);
    return -1;
}

void Show() {
    // The count never rises above 0: two calls of Hide need two of Show, but extra calls of Show
    // are not saved up.
    if (driver.show_count < 0) ++driver.show_count;
}

void Hide() {
    // Stops at the lowest value instead of wrapping round.
    if (driver.show_count > std::numeric_limits<std::int16_t>::min()) --driver.show_count;
}

void GetPosition(std::int16_t& x, std::int16_t& y, std::uint16_t& buttons) {
    // Compares with what the last call handed out, before Poll runs; the values returned are read
    // after it.
    bool changed = driver.x != driver.read_x || driver.y != driver.read_y ||
                   (driver.buttons | driver.pressed_since_read) != driver.read_buttons;
    Machine::Poll(Machine::Poller::Pointer, changed);
    if (!driver.installed) {
        x = y = 0;
        buttons = 0;
        return;
    }
    x = driver.read_x = driver.x;
    y = driver.read_y = driver.y;
    // A button pressed and let go between two calls is still reported once. The next call then
    // counts as changed, because the button reads as up again.
    buttons = driver.read_buttons = driver.buttons | driver.pressed_since_read;
    driver.pressed_since_read = 0;
}

void SetPosition(std::int16_t x, std::int16_t y) {
    if (!driver.installed) return;
    driver.x = x;
    driver.y = y;
    Clamp();
    // Counts every placement, even one that leaves the pointer where it was.
    ++driver.placed;
}

void SetHorizontalLimits(std::int16_t min_x, std::int16_t max_x) {
    // Limits of 100 and 50 become 50 to 100. Clamp then pulls in a pointer left outside, so
    // setting limits can move it.
    if (!driver.installed) return;
    // The driver takes the limits in either order.
    if (min_x > max_x) std::swap(min_x, max_x);
    driver.min_x = min_x;
    driver.max_x = max_x;
    Clamp();
}

void SetVerticalLimits(std::int16_t min_y, std::int16_t max_y) {
    if (!driver.installed) return;
    if (min_y > max_y) std::swap(min_y, max_y);
    driver.min_y = min_y;
    driver.max_y = max_y;
    Clamp();
}

void SetGraphicsShape(std::int16_t hot_x, std::int16_t hot_y, const std::array<std::uint16_t, 32>& masks) {
    if (!driver.installed) return;
    driver.hot_x = hot_x;
    driver.hot_y = hot_y;
    driver.masks = masks;
}

void SetDisplayPage(std::int16_t page) {
    // The page is stored as given, with no range check.
    if (driver.installed) driver.page = page;
}

bool Present() { return driver.installed; }

}  // namespace MouseDrv
