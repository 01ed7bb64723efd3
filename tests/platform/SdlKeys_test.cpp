// SPDX-License-Identifier: GPL-3.0-or-later
// Host key events from the window to BIOS keystrokes: every key the run
// screen and the dialogs act on, from the SDL event to the bytes ReadKey gives.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlKeys.h"
#include "platform/machine/Keyboard.h"

namespace {

// Empties the queue, so each call sees only what came since the last one. The cast keeps codes
// from 0x80 up positive: Alt-minus gives 0x82, which must compare as 130 and not as a negative
// number.
std::vector<int> Drain() {
    std::vector<int> bytes;
    while (Keyboard::Waiting()) bytes.push_back(static_cast<unsigned char>(Keyboard::Take()));
    return bytes;
}

// Hands the event straight to the translation, past SDL's event queue, so no window is needed.
// Fields not set here are zero, and no key-up follows.
void Down(SDL_Keycode code, Uint16 mod) {
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.state = SDL_PRESSED;
    event.keysym.sym = code;
    event.keysym.mod = mod;
    SdlKeys::KeyDown(event);
}

// Copying one byte less than the buffer into a zeroed event leaves the text terminated, however
// long it is; a longer text is cut.
void Text(const char* text) {
    SDL_TextInputEvent event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text, text, sizeof event.text - 1);
    SdlKeys::TextInput(event);
}

// The bytes are the full expected output: one byte for a plain key, or a 0 followed by the code
// for an extended one.
struct KeyCase {
    const char* name;
    SDL_Keycode code;
    Uint16 mod;
    std::vector<int> bytes;
};

class SdlKeysTest : public ::testing::TestWithParam<KeyCase> {
protected:
    // The queue is static and outlives a test, so bytes left by one case would show up in the
    // next.
    void SetUp() override { Keyboard::Clear(); }
};

TEST_P(SdlKeysTest, KeyDownGivesTheBiosBytes) {
    const KeyCase& c = GetParam();
    Down(c.code, c.mod);
    // A typing key's combination may still bring its text event: not typing.
    if ((c.mod & (KMOD_CTRL | KMOD_ALT)) && c.code > ' ' && c.code < 0x7F) {
        // The text follows its key-down, as it would from the host. Ctrl-C must then give just 3,
        // not 3 and a 'c'.
        const char typed[2] = {static_cast<char>(c.code), 0};
        Text(typed);
    }
    EXPECT_EQ(Drain(), c.bytes) << c.name;
}

// A modifier can select another code for the same key: F7 gives 0x41 and Shift-F7 0x5A, Tab gives
// 9 and Shift-Tab 0, 0x0F. Left and right modifier keys both occur, as either has to work.
INSTANTIATE_TEST_SUITE_P(
    RunScreenAndDialogKeys, SdlKeysTest,
    ::testing::Values(
        KeyCase{"F1", SDLK_F1, KMOD_NONE, {0, 0x3B}}, KeyCase{"F2", SDLK_F2, KMOD_NONE, {0, 0x3C}},
        KeyCase{"F3", SDLK_F3, KMOD_NONE, {0, 0x3D}}, KeyCase{"F4", SDLK_F4, KMOD_NONE, {0, 0x3E}},
        KeyCase{"F5", SDLK_F5, KMOD_NONE, {0, 0x3F}}, KeyCase{"F6", SDLK_F6, KMOD_NONE, {0, 0x40}},
        KeyCase{"F7", SDLK_F7, KMOD_NONE, {0, 0x41}}, KeyCase{"F8", SDLK_F8, KMOD_NONE, {0, 0x42}},
        KeyCase{"F9", SDLK_F9, KMOD_NONE, {0, 0x43}}, KeyCase{"F10", SDLK_F10, KMOD_NONE, {0, 0x44}},
        KeyCase{"Shift-F7", SDLK_F7, KMOD_LSHIFT, {0, 0x5A}}, KeyCase{"Shift-Tab", SDLK_TAB, KMOD_RSHIFT, {0, 0x0F}},
        KeyCase{"Alt-X", SDLK_x, KMOD_LALT, {0, 0x2D}}, KeyCase{"Alt-B", SDLK_b, KMOD_LALT, {0, 0x30}},
        KeyCase{"Alt-H", SDLK_h, KMOD_RALT, {0, 0x23}}, KeyCase{"Alt-M", SDLK_m, KMOD_LALT, {0, 0x32}},
        KeyCase{"Alt-minus", SDLK_MINUS, KMOD_LALT, {0, 0x82}}, KeyCase{"Alt-=", SDLK_EQUALS, KMOD_LALT, {0, 0x83}},
        KeyCase{"Ctrl-PrtSc", SDLK_PRINTSCREEN, KMOD_LCTRL, {0, 0x72}},
        KeyCase{"Ctrl-Home", SDLK_HOME, KMOD_RCTRL, {0, 0x77}}, KeyCase{"Home", SDLK_HOME, KMOD_NONE, {0, 0x47}},
        KeyCase{"End", SDLK_END, KMOD_NONE, {0, 0x4F}}, KeyCase{"Up", SDLK_UP, KMOD_NONE, {0, 0x48}},
        KeyCase{"PgUp", SDLK_PAGEUP, KMOD_NONE, {0, 0x49}}, KeyCase{"Left", SDLK_LEFT, KMOD_NONE, {0, 0x4B}},
        KeyCase{"Right", SDLK_RIGHT, KMOD_NONE, {0, 0x4D}}, KeyCase{"Down", SDLK_DOWN, KMOD_NONE, {0, 0x50}},
        KeyCase{"PgDn", SDLK_PAGEDOWN, KMOD_NONE, {0, 0x51}}, KeyCase{"Ins", SDLK_INSERT, KMOD_NONE, {0, 0x52}},
        KeyCase{"Del", SDLK_DELETE, KMOD_NONE, {0, 0x53}},
        KeyCase{"keypad Up without Num Lock", SDLK_KP_8, KMOD_NONE, {0, 0x48}},
        KeyCase{"Enter", SDLK_RETURN, KMOD_NONE, {13}}, KeyCase{"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, {13}},
        KeyCase{"Esc", SDLK_ESCAPE, KMOD_NONE, {27}}, KeyCase{"Backspace", SDLK_BACKSPACE, KMOD_NONE, {8}},
        KeyCase{"Tab", SDLK_TAB, KMOD_NONE, {9}}, KeyCase{"Ctrl-C", SDLK_c, KMOD_LCTRL, {3}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, and the names must be
        // unique. "Alt-=" turns into "Alt__", and "Alt--" would too, which is why the minus case
        // is spelled out.
        std::string name;
        // isalnum is undefined for negative values, hence the cast.
        for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(SdlKeysText, TypingKeysComeFromTheTextEventInTheHostLayout) {
    // This test does not use the fixture, so it clears the queue itself.
    Keyboard::Clear();
    // A plain letter key gives nothing until its text arrives.
    Down(SDLK_a, KMOD_NONE);
    EXPECT_TRUE(Drain().empty());
    // The text decides the case and the sign, whatever key and modifiers made it. The queue must
    // keep all ten in order.
    for (const char* typed : {"a", "A", "+", "-", "c", "C", "s", "S", "b", "B"}) Text(typed);
    EXPECT_EQ(Drain(), (std::vector<int>{'a', 'A', '+', '-', 'c', 'C', 's', 'S', 'b', 'B'}));
    // Characters the machine's keyboard has no key for are dropped.
    Text("\xC3\xA9");
    // The character is two bytes in UTF-8, and neither may come through as a keystroke.
    EXPECT_TRUE(Drain().empty());
}

}  // namespace
