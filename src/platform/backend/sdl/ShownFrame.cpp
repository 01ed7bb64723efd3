// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/sdl/ShownFrame.h"

#include <algorithm>

namespace Backend {

// Finds the rows of a frame that differ from the copy kept from the last call. Take updates that
// copy while comparing, so a caller that fails to upload a returned run must call Forget. A new
// size or an emptied copy gives one run over the full height.
std::vector<ShownFrame::Rows> ShownFrame::Take(std::span<const std::uint8_t> frame, int width, int height) {
    const auto row_bytes = static_cast<std::size_t>(width);
    if (width != width_ || height != height_ || shown_.size() != frame.size()) {
        shown_.assign(frame.begin(), frame.end());
        width_ = width;
        height_ = height;
        return height > 0 ? std::vector<Rows>{{0, height}} : std::vector<Rows>{};
    }
    std::vector<Rows> runs;
    for (int y = 0; y < height; ++y) {
        const auto offset = static_cast<std::size_t>(y) * row_bytes;
        const auto row = frame.subspan(offset, row_bytes);
        if (std::equal(row.begin(), row.end(), shown_.begin() + static_cast<std::ptrdiff_t>(offset))) continue;
        std::copy(row.begin(), row.end(), shown_.begin() + static_cast<std::ptrdiff_t>(offset));
        // Changed rows 3, 4 and 7 give {3, 2} and {7, 1}: 3 + 1 reaches row 4, 3 + 2 misses 7.
        if (!runs.empty() && runs.back().first + runs.back().count == y) ++runs.back().count;
        else runs.push_back({y, 1});
    }
    return runs;
}

void ShownFrame::Forget() {
    shown_.clear();
    width_ = height_ = 0;
}

}  // namespace Backend
