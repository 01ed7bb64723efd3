// SPDX-License-Identifier: GPL-3.0-or-later
// KeyMap: host keys and script key names to what the BIOS put in its queue:
// a character with its scan code, or 0 with the scan code of a key that has
// no character. Internal to the platform; knows nothing of SDL.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace KeyMap {

struct Stroke {
    char ch = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

enum Modifier : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };

// A key by its base name and the modifiers held. Base names: F1..F12,
// Enter, Esc, Tab, Backspace, Space, Home, End, PgUp, PgDn, Up, Down, Left,
// Right, Ins, Del, PrtSc, Break, or the unshifted character of a typing key
// ("a", "7", "-", "=", "/", ...). Alt wins over Ctrl, Ctrl over Shift, as
// the BIOS tested them. Empty when the BIOS gave nothing for the pair.
std::optional<Stroke> ForKey(std::string_view base, unsigned modifiers);

// The keystroke that types a character (US layout): 'A' is Shift-a.
std::optional<Stroke> ForChar(char ch);

// A script key name: a single character ("a", "+"), a base name
// (case-insensitive, also "minus" and "plus"), or modifiers before it
// ("Shift-F7", "Alt-X", "Ctrl-Home", "Alt-minus", "Alt-=").
std::optional<Stroke> ByName(std::string_view name);

}  // namespace KeyMap
