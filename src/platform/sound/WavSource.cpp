#include "platform/sound/WavSource.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

namespace SoundCard {
namespace {

constexpr sf_count_t kChunk_frames = 4096;

}  // namespace

std::unique_ptr<WavSource> WavSource::Open(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        std::cerr << path << ": " << sf_strerror(nullptr) << '\n';
        return nullptr;
    }
    return std::make_unique<WavSource>(File(file), info);
}

WavSource::WavSource(File file, const SF_INFO& info)
    : file_(std::move(file)),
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
}

void WavSource::Load(sf_count_t frame) {
    chunk_.clear();
    chunk_start_ = frame;
    if (frame != file_position_ && sf_seek(file_.get(), frame, SEEK_SET) < 0) {
        // A file that cannot seek ends here.
        file_position_ = frames_;
        return;
    }
    interleaved_.resize(static_cast<std::size_t>(kChunk_frames * channels_));
    const sf_count_t read = sf_readf_float(file_.get(), interleaved_.data(), kChunk_frames);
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

void WavSource::Play(std::span<std::uint8_t> samples) {
    for (std::uint8_t& sample : samples) {
        const double position = FramePosition(index_++);
        const auto frame = static_cast<sf_count_t>(position);
        const double weight = position - static_cast<double>(frame);
        // The chunk must hold both neighbours, unless the file ends first.
        const sf_count_t chunk_end = chunk_start_ + static_cast<sf_count_t>(chunk_.size());
        if (frame < frames_ && (frame < chunk_start_ || (frame + 1 >= chunk_end && chunk_end < frames_))) Load(frame);
        const double value = (1 - weight) * Loaded(frame) + weight * Loaded(frame + 1);
        sample = static_cast<std::uint8_t>(std::clamp(std::lround(128 + 128 * value), 0L, 255L));
    }
}

void WavSource::Pass(std::uint64_t count) { index_ += count; }

}  // namespace SoundCard
