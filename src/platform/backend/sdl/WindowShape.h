// SPDX-License-Identifier: GPL-3.0-or-later
// WindowShape: where the picture goes in the window and how big the window
// opens. The 640 x 350 mode filled a 4:3 monitor, each pixel about 1.37 times
// as tall as wide; the crt shape shows it so, the square shape pixel for
// pixel. Plain arithmetic, apart from SDL. Internal to the SDL backend.
#pragma once

namespace WindowShape {

struct Size {
    int width = 0, height = 0;
};
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The picture's shape on the monitor: width by 3/4 of it with `crt`, else
// width by height.
Size Shown(Size picture, bool crt);

// The window at its opening: `scale` times the shown picture, or with scale
// 0 the largest that fits `usable` (the display less its panels), at most
// twice the shown picture.
Size Opening(Size picture, bool crt, int scale, Size usable);

// The largest rectangle of the shown shape inside `area`, centred in it:
// bars fill the rest.
Rect Placement(Size area, Size picture, bool crt);

// A point of the area to the picture pixel under its centre (the nearest
// one from the bars).
void ToPixel(const Rect& placed, Size picture, int x, int y, int& pixel_x, int& pixel_y);
// The point of the area at the centre of a picture pixel.
void ToArea(const Rect& placed, Size picture, int pixel_x, int pixel_y, int& x, int& y);

}  // namespace WindowShape
