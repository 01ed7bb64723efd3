// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/WavSource.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <utility>

namespace SoundCard {
namespace {

constexpr sf_count_t kChunk_frames = 4096;
// The low-pass: its edge below the card's half rate, zero crossings of the
// windowed sinc on each side, and the fractions of a frame it is kept for.
constexpr double kCutoffOfHalfRate = 0.9;
constexpr int kZeroCrossings = 16;
constexpr int kPhases = 256;

double Blackman(double x) {  // x in -1..1
    return 0.42 + 0.5 * std::cos(std::numbers::pi * x) + 0.08 * std::cos(2 * std::numbers::pi * x);
}

}  // namespace

std::unique_ptr<WavSource> WavSource::Open(const std::string& path, std::string* why) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        if (why != nullptr) *why = sf_strerror(nullptr);
        return nullptr;
    }
    return std::make_unique<WavSource>(File(file), info, path);
}

WavSource::WavSource(File file, const SF_INFO& info, std::string path)
    : file_(std::move(file)),
      path_(std::move(path)),
      channels_(info.channels),
      file_rate_hz_(info.samplerate),
      frames_(info.frames),
      rate_hz_(info.samplerate) {}

double WavSource::FramePosition(std::uint64_t index) const {
    return stretch_start_frame_ + static_cast<double>(index - stretch_start_index_) * file_rate_hz_ / rate_hz_;
}

void WavSource::RateChanged(double rate_hz) {
    stretch_start_frame_ = FramePosition(index_);
    stretch_start_index_ = index_;
    rate_hz_ = rate_hz;

    half_taps_ = 0;
    phases_.clear();
    if (rate_hz_ >= file_rate_hz_) return;
    // Cutoff in cycles per file frame.
    const double cutoff = kCutoffOfHalfRate * 0.5 * rate_hz_ / file_rate_hz_;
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

void WavSource::Load(sf_count_t frame) {
    chunk_.clear();
    chunk_start_ = frame;
    if (frame != file_position_ && sf_seek(file_.get(), frame, SEEK_SET) < 0) {
        // A file that cannot seek ends here.
        file_position_ = frames_;
        return;
    }
    const sf_count_t want = std::max<sf_count_t>(kChunk_frames, 2 * half_taps_ + 2);
    interleaved_.resize(static_cast<std::size_t>(want * channels_));
    const sf_count_t read = sf_readf_float(file_.get(), interleaved_.data(), want);
    file_position_ = frame + std::max<sf_count_t>(read, 0);
    for (sf_count_t f = 0; f < read; ++f) {
        float sum = 0;
        for (int c = 0; c < channels_; ++c) sum += interleaved_[static_cast<std::size_t>(f * channels_ + c)];
        chunk_.push_back(sum / static_cast<float>(channels_));
    }
}

float WavSource::Loaded(sf_count_t frame) const {
    const sf_count_t offset = frame - chunk_start_;
    return offset >= 0 && offset < static_cast<sf_count_t>(chunk_.size()) ? chunk_[static_cast<std::size_t>(offset)] : 0;
}

void WavSource::EnsureLoaded(sf_count_t first, sf_count_t last) {
    first = std::max<sf_count_t>(first, 0);
    if (first >= frames_) return;
    // The chunk must hold the range, unless the file ends first.
    const sf_count_t chunk_end = chunk_start_ + static_cast<sf_count_t>(chunk_.size());
    if (first < chunk_start_ || (last >= chunk_end && chunk_end < frames_)) Load(first);
}

double WavSource::Interpolated(double position) {
    const auto frame = static_cast<sf_count_t>(position);
    const double weight = position - static_cast<double>(frame);
    EnsureLoaded(frame, frame + 1);
    return (1 - weight) * Loaded(frame) + weight * Loaded(frame + 1);
}

double WavSource::LowPassed(double position) {
    const auto frame = static_cast<sf_count_t>(position);
    const auto phase = std::min(static_cast<int>((position - static_cast<double>(frame)) * kPhases), kPhases - 1);
    const sf_count_t first = frame - half_taps_ + 1;
    EnsureLoaded(first, frame + half_taps_);
    const std::vector<float>& taps = phases_[static_cast<std::size_t>(phase)];
    double value = 0;
    for (std::size_t j = 0; j < taps.size(); ++j) value += taps[j] * Loaded(first + static_cast<sf_count_t>(j));
    return value;
}

void WavSource::Play(std::span<std::uint8_t> samples) {
    for (std::uint8_t& sample : samples) {
        const double position = FramePosition(index_++);
        const double value = phases_.empty() ? Interpolated(position) : LowPassed(position);
        sample = static_cast<std::uint8_t>(std::clamp(std::lround(128 + 128 * value), 0L, 255L));
    }
    CheckEnd();
}

void WavSource::Pass(std::uint64_t count) {
    index_ += count;
    CheckEnd();
}

void WavSource::CheckEnd() {
    // The last frame is heard up to one frame later, between it and silence.
    if (ended_ || FramePosition(index_) < static_cast<double>(frames_)) return;
    ended_ = true;
    std::cerr << "korvel: the recording " << path_ << " ended after " << static_cast<double>(frames_) / file_rate_hz_
              << " s; the input is flat from now on\n";
}

}  // namespace SoundCard
