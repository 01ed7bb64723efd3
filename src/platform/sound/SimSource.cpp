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
constexpr double kCarrierSpread_hz = 5;  // start offset chosen by the seed
constexpr double kCarrierAmplitude = 2.4;  // counts
constexpr double kDrift_hz = 15;  // peak Doppler-like drift...
constexpr double kDriftPeriod_s = 1800;  // ...at most 2 pi 15 / 30 = 3.1 Hz a minute
constexpr double kFadeDepthA = 0.2, kFadePeriodA_s = 23;
constexpr double kFadeDepthB = 0.1, kFadePeriodB_s = 61;

// Noise is made in blocks, each filtered from rest after a run-in over the
// tail of the block before, so any block can be made on its own.
constexpr std::uint64_t kBlock = 1024;
constexpr std::uint64_t kRunIn = 256;  // the slowest pole decays in about 18 samples

constexpr double kTwoPi = 2 * std::numbers::pi;

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Uniform in (0, 1].
double Uniform(std::uint64_t& state) { return (static_cast<double>(SplitMix(state) >> 11) + 1) * 0x1p-53; }

double Fraction(double x) { return x - std::floor(x); }

}  // namespace

SimSource::SimSource(std::uint64_t seed) : seed_(seed) {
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

    // Butterworth sections (Q of a 4th-order pair), cookbook biquads.
    constexpr std::array<double, 2> kQ{0.54119610014619698, 1.3065629648763766};
    const double high_edge_hz = std::min(kHighEdge_hz, 0.45 * rate_hz);
    for (int i = 0; i < 4; ++i) {
        const bool high_pass = i < 2;
        const double w0 = kTwoPi * (high_pass ? kLowEdge_hz : high_edge_hz) / rate_hz;
        const double alpha = std::sin(w0) / (2 * kQ[i % 2]);
        const double c = std::cos(w0);
        const double a0 = 1 + alpha;
        Biquad& q = band_[i];
        q.b0 = (high_pass ? (1 + c) : (1 - c)) / 2 / a0;
        q.b1 = (high_pass ? -(1 + c) : (1 - c)) / a0;
        q.b2 = q.b0;
        q.a1 = -2 * c / a0;
        q.a2 = (1 - alpha) / a0;
    }

    // Scale the white noise so that the band carries kNoiseRms: the power
    // gain of the filter is the energy of its impulse response.
    FilterState z{};
    double energy = 0;
    for (int n = 0; n < 1 << 14; ++n) {
        const double y = Filter(z, n == 0 ? 1.0 : 0.0);
        energy += y * y;
    }
    white_scale_ = kNoiseRms / std::sqrt(energy);
}

double SimSource::Filter(FilterState& z, double x) const {
    // Transposed direct form II, section after section.
    for (std::size_t i = 0; i < band_.size(); ++i) {
        const Biquad& q = band_[i];
        const double y = q.b0 * x + z[2 * i];
        z[2 * i] = q.b1 * x - q.a1 * y + z[2 * i + 1];
        z[2 * i + 1] = q.b2 * x - q.a2 * y;
        x = y;
    }
    return x;
}

void SimSource::WhiteBlock(std::uint64_t block, std::vector<double>& out) const {
    std::uint64_t state = seed_ * 0x2545F4914F6CDD1Dull ^ block;
    SplitMix(state);
    out.resize(kBlock);
    for (std::uint64_t i = 0; i < kBlock; i += 2) {
        // Box-Muller: two normal deviates from two uniforms.
        const double radius = std::sqrt(-2 * std::log(Uniform(state)));
        const double angle = kTwoPi * Uniform(state);
        out[i] = radius * std::cos(angle);
        out[i + 1] = radius * std::sin(angle);
    }
}

void SimSource::FillNoiseBlock(std::uint64_t block) {
    std::vector<double> white;
    std::vector<double> input;
    if (block > 0) {
        WhiteBlock(block - 1, white);
        input.assign(white.end() - kRunIn, white.end());
    }
    WhiteBlock(block, white);
    input.insert(input.end(), white.begin(), white.end());

    FilterState z{};
    noise_block_.resize(kBlock);
    const std::size_t first = input.size() - kBlock;
    for (std::size_t n = 0; n < input.size(); ++n) {
        const double y = Filter(z, input[n] * white_scale_);
        if (n >= first) noise_block_[n - first] = y;
    }
    cached_block_ = block;
}

double SimSource::Noise(std::uint64_t index) {
    const std::uint64_t block = index / kBlock;
    if (block != cached_block_) FillNoiseBlock(block);
    return noise_block_[index % kBlock];
}

double SimSource::Carrier(std::uint64_t index) const {
    const double t = stretch_start_s_ + static_cast<double>(index - stretch_start_index_) / rate_hz_;
    // Phase in cycles: the integral of f0 + D sin(2 pi t / T + phi).
    const double f0 = kCarrier_hz + carrier_offset_hz_;
    const double drift_angle = kTwoPi * t / kDriftPeriod_s + drift_phase_;
    const double cycles = Fraction(f0 * t) - Fraction(kDrift_hz * kDriftPeriod_s / kTwoPi * std::cos(drift_angle));
    const double fade = 1 + kFadeDepthA * std::sin(kTwoPi * t / kFadePeriodA_s + fade_phase_a_) +
                        kFadeDepthB * std::sin(kTwoPi * t / kFadePeriodB_s + fade_phase_b_);
    return kCarrierAmplitude * fade * std::sin(kTwoPi * cycles + carrier_phase_);
}

void SimSource::Play(std::span<std::uint8_t> samples) {
    for (std::uint8_t& sample : samples) {
        const double value = 128 + Noise(index_) + Carrier(index_);
        sample = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
        ++index_;
    }
}

void SimSource::Pass(std::uint64_t count) { index_ += count; }

}  // namespace SoundCard
