// SPDX-License-Identifier: GPL-3.0-or-later
// dbscale's own drawing helpers, shared by its readout (dbscale.cpp), its
// task (dbscaleTask.cpp) and its band-limit lines (dbscaleLines.cpp).
#pragma once

#include <cstdint>

#include "platform/Rtl.h"

namespace dbscale::draw {

// The whole screen as the viewport, without clipping.
void FullScreen();
// A rectangle's screen into `block`, allocated to fit.
void Capture(Rtl::HeapBlock& block, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// `block` drawn back with its top left corner at (x, y), when it holds an image.
void PutBack(const Rtl::HeapBlock& block, std::int16_t x, std::int16_t y);
// The history trace's three reference dots on row y.
void ReferenceDots(std::int16_t y, std::uint16_t colour);
// The caption's box, small font, left/centre, light grey.
void CaptionBox();
// One mark of the caption (the mode's letter) in the small font.
void CaptionMark(std::int16_t x, std::int16_t y, const char* text, std::uint16_t colour);

// The saved images and positions of the task and of the lines back to
// their start values; dbscale::ResetState calls both.
void ResetTaskState();
void ResetLinesState();

}  // namespace dbscale::draw
