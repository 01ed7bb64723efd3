// SPDX-License-Identifier: GPL-3.0-or-later
// Pixels, lines, the current point and rectangles.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/graph/Device.h"

namespace Graph {

using detail::device;

namespace detail {

// Lines whose bounding box misses the clip are dropped at once, solid horizontal ones are filled
// as a run, and the rest are stepped pixel by pixel with an integer error term.
void DrawLine(int x1, int y1, int x2, int y2, std::uint16_t pattern, std::uint8_t colour) {
    const Rect& c = device.clip;
    if (std::max(x1, x2) < c.x1 || std::min(x1, x2) > c.x2 || std::max(y1, y2) < c.y1 || std::min(y1, y2) > c.y2)
        return;
    Touch();
    if (pattern == 0xFFFF && y1 == y2) {
        const int from = std::max(std::min(x1, x2), c.x1), to = std::min(std::max(x1, x2), c.x2);
        std::memset(device.active_pixels + y1 * device.width + from, colour, static_cast<std::size_t>(to - from + 1));
        return;
    }
    // dy is kept negative so that one error term serves both axes. From (0,0) to (4,2), err starts
    // at 2 and the pixels are (0,0), (1,1), (2,1), (3,2), (4,2).
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (unsigned step = 0;; ++step) {
        // Steps count clipped pixels too, so the pattern keeps its phase where a line enters the
        // clip. Clear bits leave the old pixel as it was.
        if (pattern & (0x8000u >> (step & 15u))) Plot(x1, y1, colour);
        // Tested after plotting, so both ends belong to the line and a zero-length line is one
        // pixel.
        if (x1 == x2 && y1 == y2) break;
        // Both tests use this one value, taken before err changes, so a step can move diagonally.
        const int twice = 2 * err;
        if (twice >= dy) {
            err += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

}  // namespace detail

namespace {

void LineRelative(int x1, int y1, int x2, int y2) {
    detail::DrawLine(detail::ScreenX(x1), detail::ScreenY(y1), detail::ScreenX(x2), detail::ScreenY(y2),
                     device.line_bits, device.colour);
}

// The line patterns of the predefined styles.
std::uint16_t StyleBits(std::uint16_t style, std::uint16_t user_bits) {
    switch (style) {
    case SolidLn: return 0xFFFF;
    case DottedLn: return 0xCCCC;
    // Six pixels on, three off, four on, three off.
    case 2: return 0xFC78;  // centre line
    case 3: return 0xF8F8;  // dashed
    default: return user_bits;
    }
}

}  // namespace

void SetColor(std::uint16_t colour) { device.colour = detail::ColourIndex(colour); }
std::uint16_t GetColor() { return device.colour; }

// Lines are always one pixel wide: the program draws no thick lines, and
// asks for its dotted style with thickness 0.
void SetLineStyle(std::uint16_t style, std::uint16_t pattern, std::uint16_t /*thickness*/) {
    // A refused style leaves the previous line pattern in force.
    if (style > UserBitLn) {
        device.result = grError;
        return;
    }
    device.line_bits = StyleBits(style, pattern);
}

void PutPixel(std::int16_t x, std::int16_t y, std::uint16_t colour) {
    const int sx = detail::ScreenX(x), sy = detail::ScreenY(y);
    // This also covers the time without pages, when the clip is empty and active_pixels is null.
    if (!detail::InClip(sx, sy)) return;
    device.active_pixels[sy * device.width + sx] = detail::ColourIndex(colour);
    detail::Touch();
}

std::uint16_t GetPixel(std::int16_t x, std::int16_t y) {
    const int sx = detail::ScreenX(x), sy = detail::ScreenY(y);
    // Reading is bounded by the screen, not the clip, so pixels outside the viewport can still be
    // read.
    if (device.active_pixels == nullptr || sx < 0 || sy < 0 || sx >= device.width || sy >= device.height) return 0;
    return device.active_pixels[sy * device.width + sx];
}

void Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) { LineRelative(x1, y1, x2, y2); }

void MoveTo(std::int16_t x, std::int16_t y) {
    device.cp_x = x;
    device.cp_y = y;
}

void LineTo(std::int16_t x, std::int16_t y) {
    // Drawn before MoveTo replaces the starting point, which moves even if the line is clipped
    // away.
    LineRelative(device.cp_x, device.cp_y, x, y);
    MoveTo(x, y);
}

std::int16_t GetX() { return device.cp_x; }
std::int16_t GetY() { return device.cp_y; }

void Rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    // Each side is a separate line, so the pattern restarts at every corner. The current point is
    // left alone.
    LineRelative(x1, y1, x2, y1);
    LineRelative(x2, y1, x2, y2);
    LineRelative(x2, y2, x1, y2);
    LineRelative(x1, y2, x1, y1);
}

}  // namespace Graph
