// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/WavSource.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <utility>

namespace SoundCard {
namespace {

constexpr sf_count_t kChunk_frames = 4096;

}  // namespace

namespace {

std::unique_ptr<WavSource> OpenWith(const std::string& path, SF_INFO info, std::string* why) {
    // The library reads a directory as a file of an unknown format.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        if (why != nullptr) *why = "a directory, not a recording";
        return nullptr;
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        if (why != nullptr) *why = sf_strerror(nullptr);
        return nullptr;
    }
    return std::make_unique<WavSource>(WavSource::File(file), info, path);
}

}  // namespace

std::unique_ptr<WavSource> WavSource::Open(const std::string& path, std::string* why) {
    return OpenWith(path, SF_INFO{}, why);
}

std::unique_ptr<WavSource> WavSource::OpenRaw(const std::string& path, int rate_hz, int format, std::string* why) {
    SF_INFO info{};
    info.samplerate = rate_hz;
    info.channels = 1;
    info.format = format;
    return OpenWith(path, info, why);
}

WavSource::WavSource(File file, const SF_INFO& info, std::string path)
    : file_(std::move(file)),
      path_(std::move(path)),
      channels_(info.channels),
      file_rate_hz_(info.samplerate),
      frames_(info.frames),
      rate_hz_(info.samplerate) {}

// With a 44100 Hz file and an 11025 Hz card, 100 samples into a stretch lie 400 frames past its
// start.
double WavSource::FramePosition(std::uint64_t index) const {
    return stretch_start_frame_ + static_cast<double>(index - stretch_start_index_) * file_rate_hz_ / rate_hz_;
}

void WavSource::RateChanged(double rate_hz) {
    stretch_start_frame_ = FramePosition(index_);
    stretch_start_index_ = index_;
    rate_hz_ = rate_hz;
    resampler_.SetRates(file_rate_hz_, rate_hz_);
}

void WavSource::Load(sf_count_t frame) {
    chunk_.clear();
    chunk_start_ = frame;
    if (frame != file_position_ && sf_seek(file_.get(), frame, SEEK_SET) < 0) {
        // A file that cannot seek ends here.
        file_position_ = frames_;
        return;
    }
    const sf_count_t want = std::max<sf_count_t>(kChunk_frames, 2 * resampler_.Reach() + 2);
    interleaved_.resize(static_cast<std::size_t>(want * channels_));
    const sf_count_t read = sf_readf_float(file_.get(), interleaved_.data(), want);
    file_position_ = frame + std::max<sf_count_t>(read, 0);
    for (sf_count_t f = 0; f < read; ++f) {
        float sum = 0;
        for (int c = 0; c < channels_; ++c) sum += interleaved_[static_cast<std::size_t>(f * channels_ + c)];
        // A float file may hold values no receiver gives: not a number is silence.
        chunk_.push_back(std::isfinite(sum) ? sum / static_cast<float>(channels_) : 0.0f);
    }
}

float WavSource::Loaded(sf_count_t frame) const {
    const sf_count_t offset = frame - chunk_start_;
    return offset >= 0 && offset < static_cast<sf_count_t>(chunk_.size()) ? chunk_[static_cast<std::size_t>(offset)]
                                                                          : 0;
}

void WavSource::EnsureLoaded(sf_count_t first, sf_count_t last) {
    first = std::max<sf_count_t>(first, 0);
    if (first >= frames_) return;
    // The chunk must hold the range, unless the file ends first.
    const sf_count_t chunk_end = chunk_start_ + static_cast<sf_count_t>(chunk_.size());
    // A chunk that already reaches the end of the file is not reloaded for frames past it.
    // Otherwise the new chunk starts at `first`: with frames 0..4095 loaded, asking for 4095..4096
    // reloads from 4095.
    if (first < chunk_start_ || (last >= chunk_end && chunk_end < frames_)) Load(first);
}

void WavSource::Play(std::span<std::uint8_t> samples) {
    for (std::uint8_t& sample : samples) {
        const double position = FramePosition(index_++);
        const auto frame = static_cast<sf_count_t>(position);
        EnsureLoaded(frame - resampler_.Reach() + 1, frame + resampler_.Reach());
        const double value = resampler_.At(position, [this](std::int64_t i) { return Loaded(i); });
        sample = static_cast<std::uint8_t>(std::lround(std::clamp(128 + 128 * value, 0.0, 255.0)));
    }
    CheckEnd();
}

void WavSource::Pass(std::uint64_t count) {
    // Nothing is read for passed samples; the next Play finds its frames through EnsureLoaded.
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
