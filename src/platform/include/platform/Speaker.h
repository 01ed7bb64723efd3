// SPDX-License-Identifier: GPL-3.0-or-later
// Speaker: the PC speaker.
#pragma once

#include <cstdint>

namespace Speaker {

// A square tone of the given frequency until NoSound.
void Sound(std::uint16_t hz);
void NoSound();

}  // namespace Speaker
