// SPDX-License-Identifier: GPL-3.0-or-later
// TerminalKeys: what curses reads from the terminal, as BIOS keystrokes.
// Internal to the terminal backend.
#pragma once

#include <optional>

#include "platform/machine/KeyMap.h"

namespace TerminalKeys {

// A key curses reports by its code (`is_key_code`: get_wch returned
// KEY_CODE_YES) or a character; empty for what the BIOS had no key for.
std::optional<KeyMap::Stroke> ForInput(bool is_key_code, unsigned value);

}  // namespace TerminalKeys
