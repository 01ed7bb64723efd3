// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a PNG snapshot back as colour numbers of the standard 16-colour
// palette, one a pixel, so tests can look at the screen as the user saw it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel_test {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<int> pixels;  // row after row; -1 where a colour is not in the palette
    int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// False when the file cannot be read as a PNG.
bool ReadPng(const std::string& path, Picture& picture);

// The colours of a rectangle (corners inclusive), row after row.
std::vector<int> Region(const Picture& p, int x1, int y1, int x2, int y2);

}  // namespace korvel_test
