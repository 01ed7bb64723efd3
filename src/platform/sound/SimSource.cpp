// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/SimSource.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace SoundCard {
namespace {

constexpr double kLowEdge_hz = 190;
constexpr double kHighEdge_hz = 2750;
constexpr double kNoiseRms = 10;  // counts: busy on the waterfall, far from clipping
constexpr double kCarrier_hz = 1000;
constexpr double kCarrierSpread_hz = 5;    // start offset chosen by the seed
constexpr double kCarrierAmplitude = 2.4;  // counts
constexpr double kDrift_hz = 15;           // peak Doppler-like drift...
constexpr double kDriftPeriod_s = 1800;    // ...at most 2 pi 15 / 30 = 3.1 Hz a minute
constexpr double kFadeDepthA = 0.2, kFadePeriodA_s = 23;
constexpr double kFadeDepthB = 0.1, kFadePeriodB_s = 61;

// Each block is filtered from rest after a run-in over the white noise before
// it, long enough for what is left of the rest state to fall below this.
constexpr double kRunInResidue = 1e-6;

// Drift and fading are worked out exactly every kStep samples; in between the
// carrier turns by a fixed angle a sample and its amplitude grows by a fixed
// factor (over 31 ms the drift bends the phase by less than 1e-5 cycle).
constexpr std::uint64_t kStep = 256;
static_assert(SimSource::kBlock % kStep == 0);

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t SplitMix(std::uint64_t& state) { return Mix(state += kGolden); }

// Uniform in (0, 1].
double Uniform(std::uint64_t& state) { return (static_cast<double>(SplitMix(state) >> 11) + 1) * 0x1p-53; }

double Fraction(double x) { return x - std::floor(x); }

// White noise is the sum of the four 16-bit quarters of one mixed word,
// centred: integers only, so the same on every machine. The band filter sums
// many of them, so its output is close to normal (excess kurtosis about -0.1).
constexpr std::int64_t kQuarterSumMean = 4 * 65535 / 2;
const double kWhiteRms = std::sqrt(4 * (65536.0 * 65536.0 - 1) / 12);

}  // namespace

SimSource::SimSource(std::uint64_t seed) : white_key_(Mix(seed * 0x2545F4914F6CDD1Dull)) {
    std::uint64_t state = seed ^ 0xC0FFEE;
    carrier_offset_hz_ = (2 * Uniform(state) - 1) * kCarrierSpread_hz;
    drift_phase_ = kTwoPi * Uniform(state);
    fade_phase_a_ = kTwoPi * Uniform(state);
    fade_phase_b_ = kTwoPi * Uniform(state);
    carrier_phase_ = kTwoPi * Uniform(state);
}

void SimSource::RateChanged(double rate_hz) {
    stretch_start_s_ += static_cast<double>(index_ - stretch_start_index_) / rate_hz_;
    stretch_start_index_ = index_;
    rate_hz_ = rate_hz;
    cached_block_ = UINT64_MAX;

    // Butterworth sections (Q of a 4th-order pair), cookbook biquads. Their
    // numerators, b0 (1 -+ 1/z)^2, multiply out to (1 - 1/z^2)^4 and a gain
    // that the scaling below takes up.
    constexpr std::array<double, 2> kQ{0.54119610014619698, 1.3065629648763766};
    const double high_edge_hz = std::min(kHighEdge_hz, 0.45 * rate_hz);
    double slowest_pole = 0;  // radius
    for (std::size_t i = 0; i < 4; ++i) {
        const double w0 = kTwoPi * (i < 2 ? kLowEdge_hz : high_edge_hz) / rate_hz;
        const double alpha = std::sin(w0) / (2 * kQ[i % 2]);
        const double a0 = 1 + alpha;
        a1_[i] = -2 * std::cos(w0) / a0;
        a2_[i] = (1 - alpha) / a0;
        slowest_pole = std::max(slowest_pole, std::sqrt(a2_[i]));  // a complex pair: a2 is the radius squared
    }
    run_in_ = static_cast<std::uint64_t>(std::ceil(std::log(kRunInResidue) / std::log(slowest_pole)));

    // Scale the noise so that the band carries kNoiseRms: the power gain of
    // the filter is the energy of its impulse response.
    FilterState z{};
    double energy = 0;
    for (int n = 0; n < 1 << 14; ++n) {
        const double y = Poles(z, Zeros(z, n == 0 ? 1 : 0));
        energy += y * y;
    }
    noise_scale_ = kNoiseRms / std::sqrt(energy) / kWhiteRms;
}

double SimSource::Zeros(FilterState& z, std::int64_t white) {
    // Four differences x - x[-2], in whole numbers: exact, and quick.
    for (std::size_t i = 0; i < 8; i += 2) {
        const std::int64_t difference = white - z.inputs[i + 1];
        z.inputs[i + 1] = z.inputs[i];
        z.inputs[i] = white;
        white = difference;
    }
    return static_cast<double>(white);
}

double SimSource::Poles(FilterState& z, double x) const {
    for (std::size_t i = 0; i < 8; i += 2) {
        // The older output first, so that only one product waits on the newer.
        const double y = (x - a2_[i / 2] * z.outputs[i + 1]) - a1_[i / 2] * z.outputs[i];
        z.outputs[i + 1] = z.outputs[i];
        z.outputs[i] = y;
        x = y;
    }
    return x;
}

std::int64_t SimSource::White(std::uint64_t index) const {
    const std::uint64_t word = Mix(white_key_ + (index + 1) * kGolden);
    constexpr std::uint64_t kLowQuarters = 0x0000FFFF0000FFFFull;
    const std::uint64_t pairs = (word & kLowQuarters) + (word >> 16 & kLowQuarters);
    return static_cast<std::int64_t>((pairs & 0xFFFFFFFF) + (pairs >> 32)) - kQuarterSumMean;
}

SimSource::CarrierPoint SimSource::Carrier(double t_s) const {
    // Phase: the integral of f0 + D sin(2 pi t / T + phi).
    const double f0_hz = kCarrier_hz + carrier_offset_hz_;
    const double drift_angle = kTwoPi * t_s / kDriftPeriod_s + drift_phase_;
    const double cycles = f0_hz * t_s - kDrift_hz * kDriftPeriod_s / kTwoPi * std::cos(drift_angle);
    const double fade = 1 + kFadeDepthA * std::sin(kTwoPi * t_s / kFadePeriodA_s + fade_phase_a_) +
                        kFadeDepthB * std::sin(kTwoPi * t_s / kFadePeriodB_s + fade_phase_b_);
    return {cycles, kCarrierAmplitude * fade};
}

void SimSource::MakeBlock(std::uint64_t block) {
    const std::uint64_t first = stretch_start_index_ + block * kBlock;
    FilterState z{};
    for (std::uint64_t i = first - std::min(first, run_in_); i < first; ++i) Poles(z, Zeros(z, White(i)));

    auto time_s = [&](std::uint64_t offset) {
        return stretch_start_s_ + static_cast<double>(block * kBlock + offset) / rate_hz_;
    };
    CarrierPoint start = Carrier(time_s(0));
    for (std::uint64_t step = 0; step < kBlock; step += kStep) {
        const CarrierPoint end = Carrier(time_s(step + kStep));
        // The carrier a sample is c[n] = A g^n sin(p + n w), so that
        // c[n + 1] = 2 g cos(w) c[n] - g^2 c[n - 1], with g the amplitude's
        // growth and w the turn a sample. Whole turns would be lost in the
        // phase, so it starts from the fraction.
        const double phase = kTwoPi * Fraction(start.cycles) + carrier_phase_;
        const double turn = kTwoPi * (end.cycles - start.cycles) / kStep;
        const double growth = std::pow(end.amplitude / start.amplitude, 1.0 / kStep);
        const double k1 = 2 * growth * std::cos(turn), k2 = growth * growth;
        double carrier = start.amplitude * std::sin(phase);
        double carrier_before = start.amplitude / growth * std::sin(phase - turn);
        // The zeros apart: a loop of independent sums runs faster than one
        // waiting on the poles.
        std::array<double, kStep> excitation;
        for (std::uint64_t n = 0; n < kStep; ++n) excitation[n] = Zeros(z, White(first + step + n));
        for (std::uint64_t n = 0; n < kStep; ++n) {
            // Offset by half a count so that truncation rounds.
            const double level = 128.5 + noise_scale_ * Poles(z, excitation[n]) + carrier;
            block_[step + n] = static_cast<std::uint8_t>(std::min(std::max(level, 0.5), 255.5));
            const double next = k1 * carrier - k2 * carrier_before;
            carrier_before = carrier;
            carrier = next;
        }
        start = end;
    }
    cached_block_ = block;
}

void SimSource::Play(std::span<std::uint8_t> samples) {
    std::size_t done = 0;
    while (done < samples.size()) {
        const std::uint64_t offset = index_ - stretch_start_index_;
        if (offset / kBlock != cached_block_) MakeBlock(offset / kBlock);
        const std::size_t at = offset % kBlock;
        const std::size_t part = std::min<std::size_t>(samples.size() - done, kBlock - at);
        std::copy_n(block_.begin() + static_cast<std::ptrdiff_t>(at), part,
                    samples.begin() + static_cast<std::ptrdiff_t>(done));
        done += part;
        index_ += part;
    }
}

void SimSource::Pass(std::uint64_t count) { index_ += count; }

}  // namespace SoundCard
