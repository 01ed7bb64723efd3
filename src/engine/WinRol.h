// SPDX-License-Identifier: GPL-3.0-or-later
// WinRol: the window geometry, the two display pages and scrolling.
#pragma once

#include <cstdint>

namespace WinRol {

// The module's state with its start values.
struct State {
    std::int16_t windowwidth = 640;
    std::int16_t datalines = 25;             // rows per copied strip
    std::int16_t startof = 10, endof = 34;   // data rows of the next strip to copy
    std::int16_t firstbyte = 0;              // the hidden page's row it goes to
    std::int16_t firstlineonhiddenpage = 1;
};
inline State state;

// Puts all the module's state back to its start values.
void ResetState();

inline auto& windowwidth = state.windowwidth;
inline auto& datalines = state.datalines;
inline auto& startof = state.startof;
inline auto& endof = state.endof;
inline auto& firstbyte = state.firstbyte;
inline auto& firstlineonhiddenpage = state.firstlineonhiddenpage;

void loadPIF();
void ConfigDataWindow();
void writetohiddenpage();
void FlipPage();
void pagezero();
void pageone();
void ClearScreen_s();

}  // namespace WinRol
