// SimSource: a built-in receiver for demonstrations and tests: band-limited
// noise over 190-2750 Hz with a weak carrier near 1 kHz that drifts a few
// hertz a minute and fades slowly. Every sample is a function of the seed
// and its index alone, so a run is reproducible however the card reads it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/sound/ClockedSource.h"

namespace SoundCard {

class SimSource final : public ClockedSource {
public:
    explicit SimSource(std::uint64_t seed);

protected:
    void RateChanged(double rate_hz) override;
    void Play(std::span<std::uint8_t> samples) override;
    void Pass(std::uint64_t count) override;

private:
    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };

    using FilterState = std::array<double, 8>;
    double Filter(FilterState& z, double x) const;
    double Noise(std::uint64_t index);
    double Carrier(std::uint64_t index) const;
    void FillNoiseBlock(std::uint64_t block);
    void WhiteBlock(std::uint64_t block, std::vector<double>& out) const;

    std::uint64_t seed_;
    double rate_hz_ = 8000;
    std::array<Biquad, 4> band_{};  // high-pass then low-pass, both 4th order
    double white_scale_ = 1;

    // Carrier: start offset, drift and fading phases, from the seed.
    double carrier_offset_hz_ = 0;
    double drift_phase_ = 0, fade_phase_a_ = 0, fade_phase_b_ = 0, carrier_phase_ = 0;  // radians

    // Samples are counted from the start; a rate change starts a new stretch
    // whose times continue from where the last one ended.
    std::uint64_t index_ = 0;
    std::uint64_t stretch_start_index_ = 0;
    double stretch_start_s_ = 0;

    std::uint64_t cached_block_ = UINT64_MAX;
    std::vector<double> noise_block_;
};

}  // namespace SoundCard
