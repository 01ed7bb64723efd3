// The driver's pointer over a copy of the screen, never into the pages.
#include "platform/MouseHw.h"

namespace MouseHw {

// Draws the 16 by 16 pointer into the given pixels with its hot spot at the view's position,
// skipping whatever falls outside the picture.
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
            const std::uint16_t bit = static_cast<std::uint16_t>(0x8000u >> column);
            std::uint8_t& pixel = pixels[y * width + x];
            // The order matters: a clear screen bit blackens the pixel first, then a set pointer
            // bit inverts it, giving 15 on black or 11 from 4.
            if (!(screen_mask & bit)) pixel = 0;
            if (pointer_mask & bit) pixel ^= 15;
        }
    }
}

}  // namespace MouseHw
