// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics device's state, shared by the library's files: mode, pages,
// viewport, drawing and text settings. Internal to the graphics library.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Graph.h"
#include "platform/graph/StrokeFont.h"

namespace Graph::detail {

// Colour 0: what clearing, empty fill bits and pixels off the screen give.
constexpr std::uint8_t kBackground = 0;

// A rectangle in screen coordinates, edges inclusive; empty when x1 > x2.
struct Rect {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};

struct Device {
    // Mode and pages. The pages exist from InitGraph until CloseGraph; in
    // text mode (RestoreCrtMode) they are kept but not shown.
    bool initialised = false;
    bool graphics = false;
    std::int16_t mode = EGAHi;
    int width = 640;
    int height = 350;
    int page_count = 0;
    std::array<std::vector<std::uint8_t>, 2> pages;
    std::uint16_t active = 0;
    std::uint16_t visual = 0;
    std::uint8_t* active_pixels = nullptr;
    std::uint64_t generation = 0;
    std::int16_t result = grOk;

    // Viewport in screen coordinates; clip is where drawing may land: the
    // viewport cut to the screen with clipping on, the screen without.
    Rect viewport;
    bool viewport_clip = true;
    Rect clip;
    std::int16_t cp_x = 0, cp_y = 0;  // current point, viewport-relative

    std::uint8_t colour = White;
    std::uint16_t fill_pattern = SolidFill;
    std::uint8_t fill_colour = White;
    std::uint16_t line_bits = 0xFFFF;  // pattern of the line style

    TextSettingsType text;
    const StrokeFont* small_font = nullptr;  // set by RegisterBGIfont
};

extern Device device;

// The visual page may show something new.
inline void Touch() {
    if (device.active == device.visual) ++device.generation;
}

inline bool InClip(int x, int y) {
    const Rect& c = device.clip;
    return x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
}

// Viewport-relative to screen coordinates.
inline int ScreenX(int x) { return device.viewport.x1 + x; }
inline int ScreenY(int y) { return device.viewport.y1 + y; }

// Plots in screen coordinates, cut at the clip rectangle.
inline void Plot(int x, int y, std::uint8_t colour) {
    if (InClip(x, y)) device.active_pixels[y * device.width + x] = colour;
}

// Colours are taken modulo 16, so -1 stands for the highest colour.
inline std::uint8_t ColourIndex(std::uint16_t colour) { return static_cast<std::uint8_t>(colour & 0x0F); }

// Sets the current mode anew: clears every page and resets the settings.
void SetMode(std::int16_t mode);
void ReleasePages();
// Settings after a mode set: whole-screen viewport, white, solid, font 0.
void ResetSettings();
void SetViewport(const Rect& viewport, bool clip);

// A line in screen coordinates, pattern applied per pixel from bit 15.
void DrawLine(int x1, int y1, int x2, int y2, std::uint16_t pattern, std::uint8_t colour);
// A row x1..x2 in the fill pattern, cut at the clip rectangle.
void FillSpan(int x1, int x2, int y);

}  // namespace Graph::detail
