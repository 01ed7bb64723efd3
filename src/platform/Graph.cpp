// SPDX-License-Identifier: GPL-3.0-or-later
// Graph: start-up, modes, results, pages and viewports.
#include "platform/Graph.h"

#include <algorithm>
#include <cstring>

#include "platform/graph/Device.h"

namespace Graph {

using detail::device;

namespace {

// The driver is not looked at, so EGA together with VGAHi passes.
bool ValidMode(std::int16_t mode) { return mode == EGAHi || mode == VGAHi; }

// Keeps just the latest failure: a second one overwrites a code that GraphResult has not yet read.
void Fail(std::int16_t code) { device.result = code; }

}  // namespace

void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view /*path*/) {
    // The adapter found is an EGA in its high-resolution mode; the driver
    // also offers the 640 x 480 mode the picture viewer needs.
    if (driver == Detect) {
        // With Detect the caller's mode is ignored and overwritten; with a named driver it is
        // taken as given and checked below.
        driver = EGA;
        mode = EGAHi;
    } else if (driver != EGA && driver != VGA) {
        Fail(grNotDetected);
        // The caller learns of the failure twice, through `driver` and through GraphResult. The
        // device keeps whatever mode it had before the call.
        driver = grNotDetected;
        return;
    }
    if (!ValidMode(mode)) {
        Fail(grInvalidMode);
        driver = grInvalidMode;
        return;
    }
    detail::SetMode(mode);
    device.initialised = true;
    device.result = grOk;
}

void CloseGraph() {
    // A second call does nothing and leaves the result alone.
    if (!device.initialised) return;
    detail::ReleasePages();
    device.initialised = false;
}

// Success does not touch the result, so an error from an earlier call still waits for GraphResult
// afterwards.
void SetGraphMode(std::int16_t mode) {
    if (!device.initialised) return Fail(grNoInitGraph);
    if (!ValidMode(mode)) return Fail(grInvalidMode);
    detail::SetMode(mode);
}

std::int16_t GetGraphMode() { return device.mode; }

void RestoreCrtMode() {
    if (!device.initialised || !device.graphics) return;
    // Only the graphics flag drops: the device stays initialised and its pages are not released
    // here.
    device.graphics = false;
    ++device.generation;
}

// Reading clears the code, so a second call in a row gives grOk. A caller that needs it twice has
// to store it.
std::int16_t GraphResult() {
    const std::int16_t result = device.result;
    device.result = grOk;
    return result;
}

std::string GraphErrorMsg(std::int16_t code) {
    switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "(BGI) graphics not installed";
    case grNotDetected: return "Graphics hardware not detected";
    case grFontNotFound: return "Font file not found";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    default: return "Graphics error #" + std::to_string(code);
    }
}

// The highest coordinate, not the size: a width of 640 gives 639.
std::int16_t GetMaxX() { return static_cast<std::int16_t>(device.width - 1); }
std::int16_t GetMaxY() { return static_cast<std::int16_t>(device.height - 1); }
std::uint16_t GetMaxColor() { return 15; }

void SetActivePage(std::uint16_t page) {
    if (page >= device.page_count) return Fail(grError);
    device.active = page;
    // The drawing pointer caches the start of the active page and must move together with
    // `active`, or clearing would hit the old page. Nothing shown changes, so the generation
    // stays.
    device.active_pixels = device.pages[page].data();
}

void SetVisualPage(std::uint16_t page) {
    if (page >= device.page_count) return Fail(grError);
    device.visual = page;
    // The picture shown changes here without a pixel being written, so the generation is raised by
    // hand.
    ++device.generation;
}

// Both corners belong to the viewport, so x1 equal to x2 is a valid viewport one pixel wide. A
// refused call leaves the old viewport in force.
void SetViewPort(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool clip) {
    if (!device.initialised) return Fail(grNoInitGraph);
    // As the original library: a viewport not inside the screen is refused.
    if (x1 < 0 || y1 < 0 || x1 > x2 || y1 > y2 || x2 >= device.width || y2 >= device.height) return Fail(grError);
    detail::SetViewport(detail::Rect{x1, y1, x2, y2}, clip);
}

void GetViewSettings(ViewPortType& viewport) {
    const detail::Rect& v = device.viewport;
    viewport = ViewPortType{static_cast<std::int16_t>(v.x1), static_cast<std::int16_t>(v.y1),
                            static_cast<std::int16_t>(v.x2), static_cast<std::int16_t>(v.y2), device.viewport_clip};
}

void ClearViewPort() {
    // The current position goes home even when there are no pixels to clear.
    device.cp_x = 0;
    device.cp_y = 0;
    if (device.active_pixels == nullptr) return;
    const detail::Rect& v = device.viewport;
    const int x1 = std::max(v.x1, 0), x2 = std::min(v.x2, device.width - 1);
    const int y1 = std::max(v.y1, 0), y2 = std::min(v.y2, device.height - 1);
    // The x1 <= x2 test keeps an empty width from turning into a huge unsigned count for memset.
    // Pixels take one byte each, so columns 10 to 19 clear 10 bytes a row.
    for (int y = y1; y <= y2 && x1 <= x2; ++y)
        std::memset(device.active_pixels + y * device.width + x1, detail::kBackground,
                    static_cast<std::size_t>(x2 - x1 + 1));
    detail::Touch();
}

void ClearDevice() {
    if (device.active_pixels == nullptr) return;
    // The whole active page is cleared, whatever the viewport; the viewport is then set back to
    // the full screen with clipping on.
    std::fill(device.pages[device.active].begin(), device.pages[device.active].end(), detail::kBackground);
    detail::SetViewport(detail::Rect{0, 0, device.width - 1, device.height - 1}, true);
    detail::Touch();
}

}  // namespace Graph
