// SPDX-License-Identifier: GPL-3.0-or-later
// SDL keyboard events to BIOS keystrokes through the key map.
#pragma once

#include <SDL.h>

namespace SdlKeys {

// A key went down. Typing keys without Ctrl or Alt wait for their text
// event (so the host's layout decides the character).
void KeyDown(const SDL_KeyboardEvent& key);
void TextInput(const SDL_TextInputEvent& text);

}  // namespace SdlKeys
