// WinRol: the window geometry, the two display pages and scrolling.
#pragma once

#include <cstdint>

namespace WinRol {

inline std::int16_t windowwidth = 640;
inline std::int16_t datalines = 25;             // rows per copied strip
inline std::int16_t startof = 10, endof = 34;   // data rows of the next strip to copy
inline std::int16_t firstbyte = 0;              // the hidden page's row it goes to
inline std::int16_t firstlineonhiddenpage = 1;

void loadPIF();
void ConfigDataWindow();
void writetohiddenpage();
void FlipPage();
void pagezero();
void pageone();
void ClearScreen_s();

}  // namespace WinRol
