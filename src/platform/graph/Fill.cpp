// SPDX-License-Identifier: GPL-3.0-or-later
// Fill styles, bars and filled polygons.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graph/Device.h"

namespace Graph {

using detail::device;

namespace {

// The 8 x 8 fill patterns, one byte a row, bit 7 the leftmost pixel; set
// bits take the fill colour, clear bits colour 0. Anchored to the screen.
constexpr std::uint8_t kFillPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // back slashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light back slashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
};

}  // namespace

namespace detail {

// Both ends are inclusive and are cut to device.clip, so callers may pass spans that run past its
// edges. The ends must come in order, as x1 > x2 counts as empty and draws nothing. It does not
// call Touch; Bar, FillPoly and the ellipse code do that once after their spans.
void FillSpan(int x1, int x2, int y) {
    const Rect& c = device.clip;
    if (y < c.y1 || y > c.y2) return;
    x1 = std::max(x1, c.x1);
    x2 = std::min(x2, c.x2);
    if (x1 > x2) return;
    std::uint8_t* row = device.active_pixels + y * device.width;
    // The screen row picks the pattern row and x & 7 picks the bit, so shapes drawn side by side
    // join without a seam: y = 10 uses pattern row 2, and x = 13 tests bit 0x80 >> 5 = 0x04.
    const std::uint8_t bits = kFillPatterns[device.fill_pattern][y & 7];
    // A pattern row of a single colour needs no test per pixel and goes out in one memset.
    if (bits == 0xFF || bits == 0x00) {
        std::memset(row + x1, bits ? device.fill_colour : detail::kBackground, static_cast<std::size_t>(x2 - x1 + 1));
        return;
    }
    for (int x = x1; x <= x2; ++x) row[x] = (bits & (0x80 >> (x & 7))) ? device.fill_colour : detail::kBackground;
}

}  // namespace detail

// The range check matters because FillSpan indexes kFillPatterns with fill_pattern unchecked. A
// rejected call leaves both the old pattern and the old colour in force.
void SetFillStyle(std::uint16_t pattern, std::uint16_t colour) {
    if (pattern >= std::size(kFillPatterns)) {
        device.result = grError;
        return;
    }
    device.fill_pattern = pattern;
    device.fill_colour = detail::ColourIndex(colour);
}

// The corners may come in either order and both belong to the bar, so equal corners give one
// pixel. Rows are clipped here to keep the loop short; columns are left to FillSpan.
void Bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    const int left = detail::ScreenX(std::min(x1, x2)), right = detail::ScreenX(std::max(x1, x2));
    const int top = std::max(detail::ScreenY(std::min(y1, y2)), device.clip.y1);
    const int bottom = std::min(detail::ScreenY(std::max(y1, y2)), device.clip.y2);
    for (int y = top; y <= bottom; ++y) detail::FillSpan(left, right, y);
    detail::Touch();
}

// Fills by the even-odd rule, so a region the outline winds round twice stays unfilled, then draws
// the border over the fill in the drawing colour. The last corner is joined to the first by the
// modulo, so callers need not repeat it.
void FillPoly(std::uint16_t num_points, const PointType* points) {
    if (points == nullptr || num_points < 2) return;
    std::vector<std::pair<int, int>> corners(num_points);
    int top = detail::ScreenY(points[0].Y), bottom = top;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = {detail::ScreenX(points[i].X), detail::ScreenY(points[i].Y)};
        top = std::min(top, corners[i].second);
        bottom = std::max(bottom, corners[i].second);
    }
    // Scan lines through the pixel rows, each edge counted on [top, bottom).
    std::vector<int> crossings;
    for (int y = std::max(top, device.clip.y1); y <= std::min(bottom, device.clip.y2); ++y) {
        crossings.clear();
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const auto [xa, ya] = corners[i];
            const auto [xb, yb] = corners[(i + 1) % corners.size()];
            // Leaving out the lower end counts a corner once where the outline passes through it.
            // For (0,0), (8,4), (0,8) at y = 4, the first edge is skipped and the others give 8
            // and 0: one span, 0 to 8. Skipping level edges also avoids dividing by zero.
            if (ya == yb || y < std::min(ya, yb) || y >= std::max(ya, yb)) continue;
            crossings.push_back(
                static_cast<int>(std::lround(xa + static_cast<double>(y - ya) * (xb - xa) / (yb - ya))));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) detail::FillSpan(crossings[i], crossings[i + 1], y);
    }
    detail::Touch();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto [xa, ya] = corners[i];
        const auto [xb, yb] = corners[(i + 1) % corners.size()];
        detail::DrawLine(xa, ya, xb, yb, device.line_bits, device.colour);
    }
}

}  // namespace Graph
