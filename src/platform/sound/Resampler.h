// SPDX-License-Identifier: GPL-3.0-or-later
// Resampler: input frames at one rate made into samples at another, as the
// recordings and the streams behind the card share it. A faster input is
// low-passed below the output's half rate first, as the card's input filter
// would, so that nothing above it folds into the band; otherwise samples are
// interpolated between frames.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace SoundCard {

class Resampler {
public:
    void SetRates(double input_rate_hz, double output_rate_hz);

    // Frames the value at a position reaches either side of it: the value at
    // position p needs frames floor(p) - Reach() + 1 .. floor(p) + Reach().
    std::int64_t Reach() const { return phases_.empty() ? 1 : half_taps_; }

    // The value at a fractional input position; `frame(i)` gives input frame i.
    template <typename Frame>
    double At(double position, Frame&& frame) const {
        const auto whole = static_cast<std::int64_t>(std::floor(position));
        const double fraction = position - static_cast<double>(whole);
        if (phases_.empty()) return (1 - fraction) * frame(whole) + fraction * frame(whole + 1);
        const auto phase = std::min(static_cast<int>(fraction * kPhases), kPhases - 1);
        const std::vector<float>& taps = phases_[static_cast<std::size_t>(phase)];
        const std::int64_t first = whole - half_taps_ + 1;
        double value = 0;
        for (std::size_t j = 0; j < taps.size(); ++j) value += taps[j] * frame(first + static_cast<std::int64_t>(j));
        return value;
    }

private:
    static constexpr int kPhases = 256;
    // For each of kPhases fractions of a frame, the weights of the frames
    // around it, normalised to a gain of 1; empty when interpolating.
    int half_taps_ = 0;
    std::vector<std::vector<float>> phases_;
};

}  // namespace SoundCard
