// LiveSource: a capture device of the host, made by the SDL backend.
#pragma once

#include <memory>
#include <string>

#include "platform/sound/AudioSource.h"

namespace SoundCard {

// The device delivers at the card's rate for time constant 134.
constexpr int kLiveRate_hz = 8197;

// Opens a capture device (the default one for an empty name) that delivers
// unsigned 8-bit mono at kLiveRate_hz. A device that cannot be opened
// prints its error and gives a source that never delivers.
std::unique_ptr<AudioSource> MakeLiveSource(const std::string& device);
// The capture devices' names, one a line on standard output.
void ListCaptureDevices();

}  // namespace SoundCard
