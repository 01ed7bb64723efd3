// SPDX-License-Identifier: GPL-3.0-or-later
// ShownFrame: the picture the window's texture holds, as colour indices, so
// that a present converts and uploads only the rows that changed.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Backend {

class ShownFrame {
public:
    // A run of changed rows.
    struct Rows {
        int first = 0, count = 0;
        friend bool operator==(const Rows&, const Rows&) = default;
    };

    // Takes `frame` (width x height colour indices, row after row) as shown
    // and returns the runs of rows that differ from what was shown before:
    // every row the first time, after a change of size or after Forget.
    std::vector<Rows> Take(std::span<const std::uint8_t> frame, int width, int height);
    // The texture lost what it held.
    void Forget();

private:
    std::vector<std::uint8_t> shown_;
    int width_ = 0, height_ = 0;
};

}  // namespace Backend
