// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/Resampler.h"

#include <numbers>

namespace SoundCard {
namespace {

// The low-pass: its edge below the output's half rate, and the zero
// crossings of the windowed sinc on each side.
constexpr double kCutoffOfHalfRate = 0.9;
constexpr int kZeroCrossings = 16;

double Blackman(double x) {  // x in -1..1
    return 0.42 + 0.5 * std::cos(std::numbers::pi * x) + 0.08 * std::cos(2 * std::numbers::pi * x);
}

}  // namespace

void Resampler::SetRates(double input_rate_hz, double output_rate_hz) {
    half_taps_ = 0;
    phases_.clear();
    if (output_rate_hz >= input_rate_hz) return;
    // Cutoff in cycles per input frame.
    const double cutoff = kCutoffOfHalfRate * 0.5 * output_rate_hz / input_rate_hz;
    const double half_width_frames = kZeroCrossings / (2 * cutoff);
    half_taps_ = static_cast<int>(std::ceil(half_width_frames));
    phases_.assign(kPhases, std::vector<float>(static_cast<std::size_t>(2 * half_taps_)));
    for (int phase = 0; phase < kPhases; ++phase) {
        // Tap j weighs frame floor(position) - half_taps_ + 1 + j.
        const double fraction = static_cast<double>(phase) / kPhases;
        std::vector<float>& taps = phases_[static_cast<std::size_t>(phase)];
        double sum = 0;
        for (int j = 0; j < 2 * half_taps_; ++j) {
            const double t = fraction + half_taps_ - 1 - j;  // position minus frame
            double weight = 0;
            if (std::fabs(t) < half_width_frames) {
                const double x = 2 * cutoff * t;
                const double sinc = x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                weight = sinc * Blackman(t / half_width_frames);
            }
            taps[static_cast<std::size_t>(j)] = static_cast<float>(weight);
            sum += weight;
        }
        for (float& w : taps) w = static_cast<float>(w / sum);
    }
}

}  // namespace SoundCard
