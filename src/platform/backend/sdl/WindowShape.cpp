// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/sdl/WindowShape.h"

#include <algorithm>
#include <cmath>

namespace WindowShape {
namespace {

constexpr int max_fitted_scale = 2;

// floor(a * b / c) for a point, exact in 64 bits; c > 0.
int Scaled(long long a, long long b, long long c) {
    const long long product = a * b;
    return static_cast<int>(product >= 0 ? product / c : -((-product + c - 1) / c));
}

}  // namespace

Size Shown(Size picture, bool crt) { return {picture.width, crt ? picture.width * 3 / 4 : picture.height}; }

Size Opening(Size picture, bool crt, int scale, Size usable) {
    const Size shown = Shown(picture, crt);
    if (scale > 0) return {shown.width * scale, shown.height * scale};
    const double fit = std::min({static_cast<double>(max_fitted_scale), static_cast<double>(usable.width) / shown.width,
                                 static_cast<double>(usable.height) / shown.height});
    return {std::max(1, static_cast<int>(std::floor(shown.width * fit))),
            std::max(1, static_cast<int>(std::floor(shown.height * fit)))};
}

Rect Placement(Size area, Size picture, bool crt) {
    const Size shown = Shown(picture, crt);
    Rect placed{0, 0, area.width, area.height};
    // Compared across, so that no rounding picks the wrong side for the bars.
    if (static_cast<long long>(area.width) * shown.height > static_cast<long long>(area.height) * shown.width)
        placed.width = Scaled(area.height, shown.width, shown.height);
    else placed.height = Scaled(area.width, shown.height, shown.width);
    placed.x = (area.width - placed.width) / 2;
    placed.y = (area.height - placed.height) / 2;
    return placed;
}

// A point is judged by its centre, a pixel by the point its centre falls in:
// at any scale from 1 up, a pixel's point maps back to that pixel.
void ToPixel(const Rect& placed, Size picture, int x, int y, int& pixel_x, int& pixel_y) {
    const auto along = [](int offset, int pixels, int points) {
        return std::clamp(Scaled(2LL * offset + 1, pixels, 2LL * std::max(1, points)), 0, pixels - 1);
    };
    pixel_x = along(x - placed.x, picture.width, placed.width);
    pixel_y = along(y - placed.y, picture.height, placed.height);
}

void ToArea(const Rect& placed, Size picture, int pixel_x, int pixel_y, int& x, int& y) {
    x = placed.x + Scaled(2 * pixel_x + 1, placed.width, 2LL * picture.width);
    y = placed.y + Scaled(2 * pixel_y + 1, placed.height, 2LL * picture.height);
}

}  // namespace WindowShape
