// SPDX-License-Identifier: GPL-3.0-or-later
// ngif: the screen save: the name prompt and the GIF87a writer with its LZW
// compressor.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ngif {

// One colour component per index; the low byte is written.
using ColourTable = std::array<std::int16_t, 256>;

// The screen save of F2, the F2 button and the selection export: prompt,
// picture, then the run screen's header drawn again. Leaves GifFileSaved and
// WavFileName for the audio export.
void SaveTheImage();
// The save itself: the name prompt and the picture.
void picsave();
// The name prompt followed by the picture, NAME.gif.
void savethescreen();
// The typed name (at most 8 characters, upper case); empty after ESC.
std::string WhatTitle();
// Writes the rectangle (startx, starty)-(stopx, stopy) of the active page as
// a GIF87a file; true when no I/O error occurred. The file is put in place
// only when it was written whole.
bool engif(std::string_view fname, std::int16_t startx, std::int16_t starty, std::int16_t stopx, std::int16_t stopy,
           bool colormap, bool interlace, std::int16_t background, std::int16_t bitsperpixel, const ColourTable& red,
           const ColourTable& green, const ColourTable& blue);

// The screen save's palette, the same for every save.
const ColourTable& SaveRed();
const ColourTable& SaveGreen();
const ColourTable& SaveBlue();

// True when the prompt takes character c into a name: a name must stay a
// plain DOS name in the current directory, so path separators, the dot and
// the characters DOS forbids are refused.
bool NameCharacter(char c);

// The interlaced row order: the row after `y` in pass `pass` (0-3) of an
// image whose rows are top .. top + height - 1; passes with no row are
// skipped, and pass 3 runs on past the image.
void NextInterlacedRow(std::int32_t& y, std::int16_t& pass, std::int32_t top, std::int32_t height);

}  // namespace ngif
