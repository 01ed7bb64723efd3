// SPDX-License-Identifier: GPL-3.0-or-later
// MouseDrv: the mouse driver's function set, as the program reached it
// through its software interrupt (function numbers in the comments).
#pragma once

#include <array>
#include <cstdint>

namespace MouseDrv {

// Function 0: reset. Returns -1 when a driver is installed (0 otherwise)
// and sets the number of buttons.
std::int16_t Reset(std::int16_t& buttons);
void Show();  // function 1: counted show
void Hide();  // function 2: counted hide
// Function 3: position in screen pixels and button bits (1 left, 2 right, 4 centre).
void GetPosition(std::int16_t& x, std::int16_t& y, std::uint16_t& buttons);
// Function 4: move the pointer; the driver keeps it within its limits.
void SetPosition(std::int16_t x, std::int16_t y);
void SetHorizontalLimits(std::int16_t min_x, std::int16_t max_x);  // function 7
void SetVerticalLimits(std::int16_t min_y, std::int16_t max_y);    // function 8
// Function 9: graphics pointer: 16 words of screen mask, then 16 words of
// pointer mask (row 0 first, bit 15 leftmost), with the hot spot.
void SetGraphicsShape(std::int16_t hot_x, std::int16_t hot_y, const std::array<std::uint16_t, 32>& masks);
void SetDisplayPage(std::int16_t page);  // function 0x1D

// True when the mouse interrupt leads to a driver (false with --no-mouse).
bool Present();

}  // namespace MouseDrv
