// SPDX-License-Identifier: GPL-3.0-or-later
// WaterfallColumn: where a signal shows in the waterfall of a snapshot (or
// of the long-term store's picture), read by the colours of its ramp.
#pragma once

#include "state/Varibl.h"

namespace korvel_test {

// The place of a colour in the waterfall's ramp, weakest first.
inline int Strength(int colour) {
    static const auto ramp = Varibl::State{}.Colors;
    for (int i = 0; i < 16; ++i)
        if (ramp[static_cast<std::size_t>(i)] == colour) return i;
    return 0;
}

// The column of the strongest colour of a row, left of the band lines;
// summed over `rows` rows so that noise does not decide.
template <typename Image>
int StrongestColumn(const Image& p, int first_row, int rows) {
    int best_x = -1, best = -1;
    for (int x = 40; x < 600; ++x) {
        int sum = 0;
        for (int y = first_row; y < first_row + rows; ++y) sum += Strength(p.At(x, y));
        if (sum > best) {
            best = sum;
            best_x = x;
        }
    }
    return best_x;
}

}  // namespace korvel_test
