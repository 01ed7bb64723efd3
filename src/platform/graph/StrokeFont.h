// SPDX-License-Identifier: GPL-3.0-or-later
// A stroked font: each glyph is a few polylines on a small grid, scaled by
// the character size. Internal to the graphics library.
#pragma once

#include <cstdint>

namespace Graph::detail {

// Glyph outlines: polylines separated by blanks, each a run of points
// written as two characters, x then y ('0'-'9', 'a' = 10, ...). y grows
// downwards from the top of the character cell; a single point is a dot.
struct StrokeGlyph {
    std::uint8_t advance;  // pen advance in grid units
    const char* strokes;
};

struct StrokeFont {
    char signature[8];         // marks font data for RegisterBGIfont
    char name[4];              // the font's file name, which gives its font number
    std::uint8_t design_size;  // the character size at which a grid unit is a pixel
    std::uint8_t height;       // cell height in grid units, for justification
    std::uint8_t cap_top;      // grid row of the capitals' top
    std::uint8_t baseline;     // grid row of the capitals' bottom
    std::uint8_t first;        // character code of glyphs[0]
    std::uint8_t count;
    const StrokeGlyph* glyphs;
};

inline constexpr char kStrokeFontSignature[8] = {'K', 'V', 'L', 'S', 'T', 'R', 'K', '\x1A'};

// The small font "LITT", font number 2.
extern const StrokeFont LittFont;

}  // namespace Graph::detail
