// SPDX-License-Identifier: GPL-3.0-or-later
// Recordings for the tests of the wav: source, written with libsndfile.
#pragma once

#include <sndfile.h>

#include <filesystem>
#include <vector>

namespace korvel_test {

// A sine of tone_hz at amplitude (full scale 1) lasting `seconds` at rate_hz.
std::vector<double> Tone(int rate_hz, double tone_hz, double seconds, double amplitude = 0.5);

// Writes frames (channels interleaved, full scale 1) as a recording; false,
// with libsndfile's reason on standard error, when it cannot.
bool WriteRecording(const std::filesystem::path& path, int rate_hz, const std::vector<double>& frames, int channels = 1,
                    int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16);

}  // namespace korvel_test
