// SPDX-License-Identifier: GPL-3.0-or-later
// Filled ellipses.
#include <algorithm>
#include <cmath>

#include "platform/graph/Device.h"

namespace Graph {

using detail::device;

namespace {

// Half the width of an ellipse with radii rx, ry at dy rows from its centre.
int HalfWidth(int rx, int ry, int dy) {
    if (ry == 0) return rx;
    const double t = static_cast<double>(dy) / ry;
    return static_cast<int>(std::lround(rx * std::sqrt(std::max(0.0, 1.0 - t * t))));
}

void Outline(int cx, int cy, int rx, int ry, std::uint8_t colour) {
    // Sampled along both axes so that steep and flat parts stay connected.
    for (int dy = -ry; dy <= ry; ++dy) {
        const int half = HalfWidth(rx, ry, dy);
        detail::Plot(cx - half, cy + dy, colour);
        detail::Plot(cx + half, cy + dy, colour);
    }
    for (int dx = -rx; dx <= rx; ++dx) {
        const int half = HalfWidth(ry, rx, dx);
        detail::Plot(cx + dx, cy - half, colour);
        detail::Plot(cx + dx, cy + half, colour);
    }
    detail::Touch();
}

}  // namespace

void FillEllipse(std::int16_t x, std::int16_t y, std::uint16_t x_radius, std::uint16_t y_radius) {
    const int cx = detail::ScreenX(x), cy = detail::ScreenY(y);
    for (int dy = -y_radius; dy <= y_radius; ++dy) {
        const int half = HalfWidth(x_radius, y_radius, dy);
        detail::FillSpan(cx - half, cx + half, cy + dy);
    }
    Outline(cx, cy, x_radius, y_radius, device.colour);
}

}  // namespace Graph
