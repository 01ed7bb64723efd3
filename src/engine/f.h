// f: the KORVEL program: start-up, the run loop, operator commands and the
// orderly and error shutdown.
#pragma once

#include <cstdint>

namespace f {

// The program body, run by the run time (Rtl::RunProgram).
void Main();

// Initialises the mouse and sets YesMouse; also run by the screen clear.
void IsThereAMouse();

}  // namespace f
