// SPDX-License-Identifier: GPL-3.0-or-later
// ScreenColours: the colours of a screen that tmux captured with its SGR
// sequences, cell by cell, as DOS colour numbers.
#pragma once

#include <string>
#include <vector>

namespace korvel_test {

struct CellColour {
    int fg = -1, bg = -1;  // 0..15 as on the PC; -1 the terminal's default
    friend bool operator==(const CellColour&, const CellColour&) = default;
};

// Rows as capture-pane -e gives them: a row goes on in the colours the
// previous one ended with.
std::vector<std::vector<CellColour>> ScreenColours(const std::vector<std::string>& rows_with_sgr);

}  // namespace korvel_test
