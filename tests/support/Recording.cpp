// SPDX-License-Identifier: GPL-3.0-or-later
#include "Recording.h"

#include <cmath>
#include <iostream>
#include <numbers>

namespace korvel_test {

// Builds sine samples and writes sample vectors through libsndfile, so the result of Tone can go
// straight to WriteRecording as one channel. The length is cut to whole samples: 0.5 s at 11025 Hz
// gives 5512.
std::vector<double> Tone(int rate_hz, double tone_hz, double seconds, double amplitude) {
    std::vector<double> tone(static_cast<std::size_t>(seconds * rate_hz));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = amplitude * std::sin(2 * std::numbers::pi * tone_hz * static_cast<double>(i) / rate_hz);
    return tone;
}

bool WriteRecording(const std::filesystem::path& path, int rate_hz, const std::vector<double>& frames, int channels,
                    int format) {
    SF_INFO info{};
    info.samplerate = rate_hz;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        // There is no handle after a failed open, so null asks for the library's last open error.
        std::cerr << path << ": " << sf_strerror(nullptr) << '\n';
        return false;
    }
    // The count is in single values, not frames: 100 stereo frames are 200 values.
    sf_write_double(file, frames.data(), static_cast<sf_count_t>(frames.size()));
    return sf_close(file) == 0;
}

}  // namespace korvel_test
