// SPDX-License-Identifier: GPL-3.0-or-later
// Bios: the video fields of the BIOS data area (segment 0040h), as programs
// read them to learn the screen mode.
#pragma once

#include <cstdint>

namespace Bios {

// 0040:0049: the video mode: 3 colour text, 0x10 640 x 350 graphics, 0x12 640 x 480.
std::uint8_t VideoMode();
// 0040:004A: text columns.
std::uint8_t TextColumns();
// 0040:0084: text rows less one.
std::uint8_t TextRowsLess1();

}  // namespace Bios
