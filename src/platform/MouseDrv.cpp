// The mouse driver: a show count, a position kept within limits, buttons, a
// graphics pointer shape and the page it is drawn on.
#include "platform/MouseDrv.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/Machine.h"
#include "platform/MouseHw.h"
#include "platform/graph/Screen.h"

namespace {

// The driver's own arrow, the shape it starts with after a reset.
constexpr std::array<std::uint16_t, 32> default_arrow = {
    0x9FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF, 0x807F, 0x803F,
    0x801F, 0x800F, 0x80FF, 0x887F, 0x987F, 0xFC3F, 0xFC3F, 0xFE3F,
    0x0000, 0x2000, 0x3000, 0x3800, 0x3C00, 0x3E00, 0x3F00, 0x3F80,
    0x3FC0, 0x3E00, 0x3600, 0x2300, 0x0300, 0x0180, 0x0180, 0x0000};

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

Driver driver;

void Clamp() {
    driver.x = std::clamp(driver.x, driver.min_x, driver.max_x);
    driver.y = std::clamp(driver.y, driver.min_y, driver.max_y);
}

void ResetState() {
    std::uint16_t count = driver.button_count;
    bool installed = driver.installed;
    driver = Driver{};
    driver.installed = installed;
    driver.button_count = count;
    // Whole screen: 640 x 200 in text mode, the graphics mode's size otherwise.
    if (Screen::GraphicsMode()) {
        driver.max_x = static_cast<std::int16_t>(Screen::Width() - 1);
        driver.max_y = static_cast<std::int16_t>(Screen::Height() - 1);
    }
    driver.x = static_cast<std::int16_t>((driver.max_x + 1) / 2);
    driver.y = static_cast<std::int16_t>((driver.max_y + 1) / 2);
}

std::int16_t ToInt16(int v) {
    return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

namespace MouseHw {

void Configure(bool installed) {
    driver = Driver{};
    driver.installed = installed;
}

void SetButtonCount(std::uint16_t count) { driver.button_count = count; }

void MoveTo(int x, int y) {
    if (!driver.installed) return;
    driver.x = ToInt16(x);
    driver.y = ToInt16(y);
    Clamp();
}

void SetButton(std::uint16_t bit, bool down) {
    if (!driver.installed) return;
    if (down) {
        driver.buttons |= bit;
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

}  // namespace MouseHw

namespace MouseDrv {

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
    if (driver.show_count < 0) ++driver.show_count;
}

void Hide() {
    if (driver.show_count > std::numeric_limits<std::int16_t>::min()) --driver.show_count;
}

void GetPosition(std::int16_t& x, std::int16_t& y, std::uint16_t& buttons) {
    bool changed = driver.x != driver.read_x || driver.y != driver.read_y ||
                   (driver.buttons | driver.pressed_since_read) != driver.read_buttons;
    Machine::Poll(changed);
    if (!driver.installed) {
        x = y = 0;
        buttons = 0;
        return;
    }
    x = driver.read_x = driver.x;
    y = driver.read_y = driver.y;
    buttons = driver.read_buttons = driver.buttons | driver.pressed_since_read;
    driver.pressed_since_read = 0;
}

void SetPosition(std::int16_t x, std::int16_t y) {
    if (!driver.installed) return;
    driver.x = x;
    driver.y = y;
    Clamp();
    ++driver.placed;
}

void SetHorizontalLimits(std::int16_t min_x, std::int16_t max_x) {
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
    if (driver.installed) driver.page = page;
}

bool Present() { return driver.installed; }

}  // namespace MouseDrv
