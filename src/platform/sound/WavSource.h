// SPDX-License-Identifier: GPL-3.0-or-later
// WavSource: a recording played in real time as if it came from the
// receiver: any file libsndfile reads (or raw PCM of a given rate and
// format), mixed to mono and resampled to the card's rate (Resampler.h).
// Its end is said once on standard error; after it the input is flat.
#pragma once

#include <sndfile.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sound/ClockedSource.h"
#include "platform/sound/Resampler.h"

namespace SoundCard {

class WavSource final : public ClockedSource {
public:
    struct Closer {
        void operator()(SNDFILE* file) const { sf_close(file); }
    };
    using File = std::unique_ptr<SNDFILE, Closer>;

    // nullptr, with libsndfile's message on stderr, when the file cannot be read.
    static std::unique_ptr<WavSource> Open(const std::string& path, std::string* why = nullptr);
    // Raw mono PCM: `format` is libsndfile's (SF_FORMAT_RAW | ...).
    static std::unique_ptr<WavSource> OpenRaw(const std::string& path, int rate_hz, int format,
                                              std::string* why = nullptr);
    WavSource(File file, const SF_INFO& info, std::string path);

    bool Ended() const override { return ended_; }

protected:
    void RateChanged(double rate_hz) override;
    void Play(std::span<std::uint8_t> samples) override;
    void Pass(std::uint64_t count) override;

private:
    // The file position of an output sample, in frames.
    double FramePosition(std::uint64_t index) const;
    // Notes the end once the samples played have passed the last frame.
    void CheckEnd();
    // The loaded frame, mixed to mono, -1..1; 0 before the start and past the end.
    float Loaded(sf_count_t frame) const;
    // Makes frames first..last loaded, as far as the file has them.
    void EnsureLoaded(sf_count_t first, sf_count_t last);
    // Loads a chunk from this frame on.
    void Load(sf_count_t frame);

    File file_;
    std::string path_;
    int channels_;
    double file_rate_hz_;
    sf_count_t frames_;
    double rate_hz_;

    // Output samples are counted from the start; a rate change starts a new
    // stretch from the file position reached.
    std::uint64_t index_ = 0;
    std::uint64_t stretch_start_index_ = 0;
    double stretch_start_frame_ = 0;
    bool ended_ = false;

    Resampler resampler_;

    std::vector<float> interleaved_;
    std::vector<float> chunk_;  // mono frames from chunk_start_
    sf_count_t chunk_start_ = 0;
    sf_count_t file_position_ = 0;
};

}  // namespace SoundCard
