// SPDX-License-Identifier: GPL-3.0-or-later
// The 8x8 bitmap font (font 0), one byte a row, bit 7 the leftmost pixel,
// indexed by code page 437 character code. Generated at build time from a
// console font (see fontgen/psf2cpp.cpp).
#pragma once

#include <cstdint>

namespace Graph {

extern const std::uint8_t BitmapFont8x8[256][8];

}  // namespace Graph
