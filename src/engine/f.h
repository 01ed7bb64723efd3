// f: the KORVEL program: start-up, the run loop, operator commands and the
// orderly and error shutdown.
#pragma once

#include <cstdint>

namespace f {

// The program body, run by the run time (Rtl::RunProgram).
void Main();

}  // namespace f
