// MOUSESUB: the pointer drawn into the graphics page by the program itself,
// used when no mouse driver answers.
#pragma once

#include <cstdint>

#include "platform/Rtl.h"

namespace MOUSESUB {

// The screen under the 16 x 16 cell, the screen-mask image and the pointer
// image, each MouseSize bytes; allocated on first use.
inline Rtl::HeapBlock MouseBack, MouseMask, MouseFore;
inline std::uint32_t MouseSize = 0;
inline std::int16_t MouseImageX = 0, MouseImageY = 0;  // top-left corner of the cell
inline std::int16_t EndImageX = 0, EndImageY = 0;      // corner + 15
inline std::int16_t OldImageX = 0, OldImageY = 0;      // where the cell was last drawn
inline std::int16_t SimMouseX = 0, SimMouseY = 0;      // the position it was drawn for
inline std::int16_t MouseColor = -1;                   // -1: the highest colour
inline bool MouseReDraw = false;                       // rebuild the three images

// Draws the pointer at Mouse::MouseX, MouseY, removing it from its old place first.
void ShowSimMouse();
// Puts the screen under the pointer back.
void HideSimMouse();
void MakeSimMouse();
void ReleaseSimMouse();

}  // namespace MOUSESUB
