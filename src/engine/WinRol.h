// WinRol: the window geometry, the two display pages and scrolling.
#pragma once

#include <cstdint>

namespace WinRol {

void loadPIF();
void ConfigDataWindow();
void writetohiddenpage();
void FlipPage();
void pagezero();
void pageone();
void ClearScreen_s();

}  // namespace WinRol
