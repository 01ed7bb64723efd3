// SPDX-License-Identifier: GPL-3.0-or-later
// WindowIcon: the window's icon, a small waterfall with a drifting carrier,
// drawn here so that nothing is read from a file at run time. Internal to
// the SDL backend.
#pragma once

#include <array>
#include <cstdint>

namespace WindowIcon {

constexpr int kSize = 32;  // pixels a side

// 0xAARRGGBB, row by row from the top.
std::array<std::uint32_t, kSize * kSize> Pixels();

}  // namespace WindowIcon
