// SPDX-License-Identifier: GPL-3.0-or-later
// WinRol: the window geometry, the two display pages and scrolling.
#pragma once

#include <cstdint>

namespace WinRol {

// The module's state with its start values.
struct State {
    std::int16_t windowwidth = 640;
    std::int16_t datalines = 25;            // rows per copied strip
    std::int16_t startof = 10, endof = 34;  // data rows of the next strip to copy
    std::int16_t firstbyte = 0;             // the hidden page's row it goes to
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

// The screen's layout: an 80-row header over a 640-pixel-wide waterfall.
void loadPIF();
// The waterfall's window and the first strip to copy to the hidden page.
void ConfigDataWindow();
// The next strip of the shown waterfall copied ten rows higher onto the
// hidden page, one strip per line while the bottom ten rows are drawn.
void writetohiddenpage();
// The hidden page, which now holds the waterfall scrolled up by ten rows,
// shown and drawn on; the S/N history moves with its rows.
void FlipPage();
// Page 1 / page 0 shown and drawn on.
void pagezero();
void pageone();
// A clear: the header redrawn on both pages, the waterfall empty on page 0,
// the record ring and the band lines started again.
void ClearScreen_s();

}  // namespace WinRol
