// SPDX-License-Identifier: GPL-3.0-or-later
// The icon: 16 x 16 cells of 2 x 2 pixels, each row a line of the
// waterfall: a little noise everywhere and a carrier that drifts to and fro,
// coloured as the run screen colours a waterfall from dark to bright.
#include "platform/backend/sdl/WindowIcon.h"

#include <algorithm>
#include <cmath>

namespace WindowIcon {
namespace {

constexpr int kCells = 16;

// Repeatable noise in [0, 1) for a cell.
double Noise(int row, int column) {
    std::uint32_t h = static_cast<std::uint32_t>(row * 73856093) ^ static_cast<std::uint32_t>(column * 19349663);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<double>(h & 0xFFFF) / 65536.0;
}

double Level(int row, int column) {
    const double carrier_at = 8.0 + 3.0 * std::sin(row * 0.45);
    const double carrier = std::exp(-(column - carrier_at) * (column - carrier_at) / 1.5);
    return std::min(1.0, carrier + 0.3 * Noise(row, column));
}

std::uint32_t Colour(double level) {
    struct Stop {
        double at;
        int r, g, b;
    };
    static constexpr Stop stops[] = {
        {0.0, 0, 0, 48}, {0.3, 0, 64, 200}, {0.6, 0, 200, 220}, {0.85, 255, 230, 0}, {1.0, 255, 255, 255}};
    std::size_t i = 1;
    while (i + 1 < std::size(stops) && level > stops[i].at) ++i;
    const Stop &a = stops[i - 1], &b = stops[i];
    const double t = std::clamp((level - a.at) / (b.at - a.at), 0.0, 1.0);
    const auto mix = [t](int x, int y) { return static_cast<std::uint32_t>(std::lround(x + (y - x) * t)); };
    return 0xFF000000u | (mix(a.r, b.r) << 16) | (mix(a.g, b.g) << 8) | mix(a.b, b.b);
}

}  // namespace

std::array<std::uint32_t, kSize * kSize> Pixels() {
    std::array<std::uint32_t, kSize * kSize> pixels{};
    constexpr int cell = kSize / kCells;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            pixels[static_cast<std::size_t>(y * kSize + x)] = Colour(Level(y / cell, x / cell));
    return pixels;
}

}  // namespace WindowIcon
