// SPDX-License-Identifier: GPL-3.0-or-later
// Terminal input to BIOS keystrokes: cursor and function keys by their
// curses codes, typed characters by the key that types them.
#include "platform/backend/terminal/TerminalKeys.h"

#include <curses.h>

#include <string>

namespace TerminalKeys {

std::optional<KeyMap::Stroke> ForInput(bool is_key_code, unsigned value) {
    using KeyMap::ForKey;
    if (is_key_code) {
        const int code = static_cast<int>(value);
        // Terminals send Shift-F1..F12 as F13..F24.
        if (code >= KEY_F(1) && code <= KEY_F(24)) {
            const int n = code - KEY_F(0);
            return ForKey("F" + std::to_string(n > 12 ? n - 12 : n), n > 12 ? KeyMap::Shift : KeyMap::None);
        }
        switch (code) {
        case KEY_UP: return ForKey("Up", KeyMap::None);
        case KEY_DOWN: return ForKey("Down", KeyMap::None);
        case KEY_LEFT: return ForKey("Left", KeyMap::None);
        case KEY_RIGHT: return ForKey("Right", KeyMap::None);
        case KEY_HOME: return ForKey("Home", KeyMap::None);
        case KEY_END: return ForKey("End", KeyMap::None);
        case KEY_PPAGE: return ForKey("PgUp", KeyMap::None);
        case KEY_NPAGE: return ForKey("PgDn", KeyMap::None);
        case KEY_IC: return ForKey("Ins", KeyMap::None);
        case KEY_DC: return ForKey("Del", KeyMap::None);
        case KEY_BTAB: return ForKey("Tab", KeyMap::Shift);
        case KEY_BACKSPACE: return ForKey("Backspace", KeyMap::None);
        case KEY_ENTER: return ForKey("Enter", KeyMap::None);
        default: return std::nullopt;
        }
    }
    // Where the terminal's codes differ from the PC's: the rest (Enter, Tab,
    // Backspace, Esc, Ctrl-letters) are the BIOS table's own characters.
    if (value == '\n') return ForKey("Enter", KeyMap::None);
    if (value == 127) return ForKey("Backspace", KeyMap::None);
    if (value >= 1 && value < 127) return KeyMap::ForChar(static_cast<char>(value));
    return std::nullopt;  // beyond ASCII: no key of the PC's keyboard
}

}  // namespace TerminalKeys
