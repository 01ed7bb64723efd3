// SPDX-License-Identifier: GPL-3.0-or-later
// Host keys to the BIOS queue. Keys without Ctrl or Alt that type a
// character come through SDL's text events, in the host's layout; every
// other key is looked up by name and modifiers in the key map.
#include "platform/backend/sdl/SdlKeys.h"

#include <string>

#include "platform/machine/KeyMap.h"
#include "platform/machine/Keyboard.h"

namespace SdlKeys {
namespace {

// The text event that follows an Alt or Ctrl combination is not typing.
bool swallow_text = false;

void Push(const std::optional<KeyMap::Stroke>& stroke) {
    if (stroke) Keyboard::Push(stroke->ch, stroke->scan);
}

// The key map's base name for a key that has no character, empty otherwise.
std::string NamedKey(SDL_Keycode code, bool num_lock) {
    switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Enter";
    case SDLK_ESCAPE: return "Esc";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_HOME: return "Home";
    case SDLK_END: return "End";
    case SDLK_PAGEUP: return "PgUp";
    case SDLK_PAGEDOWN: return "PgDn";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_INSERT: return "Ins";
    case SDLK_DELETE: return "Del";
    case SDLK_PRINTSCREEN: return "PrtSc";
    case SDLK_PAUSE:
    case SDLK_CANCEL: return "Break";
    default: break;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) return "F" + std::to_string(code - SDLK_F1 + 1);
    if (!num_lock) {
        // The keypad without Num Lock is the cursor block.
        switch (code) {
        case SDLK_KP_7: return "Home";
        case SDLK_KP_8: return "Up";
        case SDLK_KP_9: return "PgUp";
        case SDLK_KP_4: return "Left";
        case SDLK_KP_6: return "Right";
        case SDLK_KP_1: return "End";
        case SDLK_KP_2: return "Down";
        case SDLK_KP_3: return "PgDn";
        case SDLK_KP_0: return "Ins";
        case SDLK_KP_PERIOD: return "Del";
        default: break;
        }
    }
    return {};
}

}  // namespace

void KeyDown(const SDL_KeyboardEvent& key) {
    swallow_text = false;
    const SDL_Keycode code = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    unsigned modifiers = KeyMap::None;
    if (mod & KMOD_SHIFT) modifiers |= KeyMap::Shift;
    if (mod & KMOD_CTRL) modifiers |= KeyMap::Ctrl;
    if (mod & KMOD_ALT) modifiers |= KeyMap::Alt;

    if (std::string name = NamedKey(code, mod & KMOD_NUM); !name.empty()) {
        Push(KeyMap::ForKey(name, modifiers));
        return;
    }
    // A typing key: with Ctrl or Alt it is a combination found by the key's
    // unshifted character; alone it waits for its text.
    if (code == SDLK_SPACE || (code > ' ' && code < 0x7F)) {
        if (modifiers & (KeyMap::Ctrl | KeyMap::Alt)) {
            Push(KeyMap::ForKey(code == SDLK_SPACE ? "Space" : std::string(1, static_cast<char>(code)), modifiers));
            swallow_text = true;
        }
    }
}

void TextInput(const SDL_TextInputEvent& text) {
    if (swallow_text) {
        swallow_text = false;
        return;
    }
    // Only plain ASCII has a key on the machine's keyboard.
    for (const char* c = text.text; *c != 0; ++c)
        if (static_cast<unsigned char>(*c) < 0x80) Push(KeyMap::ForChar(*c));
}

}  // namespace SdlKeys
