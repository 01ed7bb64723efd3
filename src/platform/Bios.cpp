// SPDX-License-Identifier: GPL-3.0-or-later
// The BIOS data area's video fields follow the graphics library's mode; the
// text screen is the terminal, kept at 80 x 25 as the program expects.
#include "platform/Bios.h"

#include "platform/Graph.h"
#include "platform/graph/Screen.h"

namespace Bios {

std::uint8_t VideoMode() {
    if (!Screen::GraphicsMode()) return 3;
    return Graph::GetGraphMode() == Graph::VGAHi ? 0x12 : 0x10;
}

std::uint8_t TextColumns() { return 80; }

std::uint8_t TextRowsLess1() { return 24; }

}  // namespace Bios
