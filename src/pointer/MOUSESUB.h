// SPDX-License-Identifier: GPL-3.0-or-later
// MOUSESUB: the pointer drawn into the graphics page by the program itself,
// used when no mouse driver answers.
#pragma once

#include <cstdint>

#include "platform/Rtl.h"

namespace MOUSESUB {

// The module's shared state with its start values.
struct State {
    // The screen under the 16 x 16 cell, the screen-mask image and the pointer
    // image, each MouseSize bytes; allocated on first use.
    Rtl::HeapBlock MouseBack, MouseMask, MouseFore;
    std::uint32_t MouseSize = 0;
    std::int16_t OldImageX = 0, OldImageY = 0;  // where the cell was last drawn
    std::int16_t SimMouseX = 0, SimMouseY = 0;  // the position it was drawn for
    bool MouseReDraw = false;                   // rebuild the three images
};
inline State state;

// Puts all the module's state back to its start values (the images are freed).
void ResetState();

inline auto& MouseBack = state.MouseBack;
inline auto& MouseMask = state.MouseMask;
inline auto& MouseFore = state.MouseFore;
inline auto& MouseSize = state.MouseSize;
inline auto& OldImageX = state.OldImageX;
inline auto& OldImageY = state.OldImageY;
inline auto& SimMouseX = state.SimMouseX;
inline auto& SimMouseY = state.SimMouseY;
inline auto& MouseReDraw = state.MouseReDraw;

// Draws the pointer at Mouse::MouseX, MouseY, removing it from its old place first.
void ShowSimMouse();
// Puts the screen under the pointer back.
void HideSimMouse();
// The three images of the pointer's cell built from the current shape (a
// cell partly off the screen is clipped) and the pointer drawn.
void MakeSimMouse();
// The three images freed and the cell's place forgotten.
void ReleaseSimMouse();

}  // namespace MOUSESUB
