// SPDX-License-Identifier: GPL-3.0-or-later
// SimSource: a built-in receiver for demonstrations and tests: band-limited
// noise over 190-2750 Hz with a weak carrier near 1 kHz that drifts a few
// hertz a minute and fades slowly. Every sample is a function of the seed
// and its index alone, so a run is reproducible however the card reads it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/sound/ClockedSource.h"

namespace SoundCard {

class SimSource final : public ClockedSource {
public:
    explicit SimSource(std::uint64_t seed);

    // Samples are made a block at a time, blocks counted from the last rate
    // change; a block is made whole from its index alone.
    static constexpr std::uint64_t kBlock = 4096;

protected:
    void RateChanged(double rate_hz) override;
    void Play(std::span<std::uint8_t> samples) override;
    void Pass(std::uint64_t count) override;

private:
    // The band filter, eighth order: the zeros of the high-pass and low-pass
    // sections multiply out to (1 - 1/z^2)^4, then come four pairs of poles.
    struct FilterState {
        std::array<std::int64_t, 8> inputs{};  // of each difference, newest first
        std::array<double, 8> outputs{};       // of each pair, newest first
    };
    // The carrier at a moment: phase in cycles and amplitude in counts.
    struct CarrierPoint {
        double cycles, amplitude;
    };

    static double Zeros(FilterState& z, std::int64_t white);
    double Poles(FilterState& z, double x) const;
    std::int64_t White(std::uint64_t index) const;
    CarrierPoint Carrier(double t_s) const;
    void MakeBlock(std::uint64_t block);

    std::uint64_t white_key_;
    double rate_hz_ = 8000;
    std::array<double, 4> a1_{}, a2_{};  // pole pairs: y = x - a1 y[-1] - a2 y[-2]
    double noise_scale_ = 1;             // from the filter's output to kNoiseRms
    std::uint64_t run_in_ = 0;           // samples for the filter to forget its rest state

    // Carrier: start offset, drift and fading phases, from the seed.
    double carrier_offset_hz_ = 0;
    double drift_phase_ = 0, fade_phase_a_ = 0, fade_phase_b_ = 0, carrier_phase_ = 0;  // radians

    // Samples are counted from the start; a rate change starts a new stretch
    // whose times continue from where the last one ended.
    std::uint64_t index_ = 0;
    std::uint64_t stretch_start_index_ = 0;
    double stretch_start_s_ = 0;

    std::uint64_t cached_block_ = UINT64_MAX;  // within the stretch
    std::array<std::uint8_t, kBlock> block_{};
};

}  // namespace SoundCard
