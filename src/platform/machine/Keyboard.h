// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard: the BIOS keyboard queue the backends fill. Internal to the platform.
#pragma once

#include <cstdint>

namespace Keyboard {

// Queues one keystroke: a character, or 0 with a scan code for keys without one.
void Push(char ch, std::uint8_t scan);
bool Waiting();
// Takes the next byte the program reads: the character, or 0 then the scan code.
char Take();
void Clear();

}  // namespace Keyboard
