// SPDX-License-Identifier: GPL-3.0-or-later
// A square wave for the speaker, generated in SDL's audio callback.
#include "platform/backend/sdl/SdlTone.h"

#include <iostream>
#include <mutex>

#include "platform/backend/sdl/SdlCapture.h"

namespace {

// Plays a square wave whose pitch can change while it sounds. Set opens the output at the first
// nonzero pitch and stores the pitch in an atomic. Fill, on SDL's audio thread, loads it once per
// buffer and carries the phase over, so the wave runs on across buffers.
constexpr int wanted_rate_hz = 44100;
constexpr Sint16 amplitude = 4000;  // well below full scale: the speaker was not loud

}  // namespace

SdlTone::~SdlTone() {
    const std::lock_guard<std::mutex> hold(Backend::SdlAudioLock());
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (tried_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlTone::Open() {
    // One attempt only: a failed open is remembered and not repeated on later tones.
    if (tried_) return device_ != 0;
    tried_ = true;
    const std::lock_guard<std::mutex> hold(Backend::SdlAudioLock());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "korvel: no sound output for the speaker: " << SDL_GetError() << "\n";
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = wanted_rate_hz;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlTone::Fill;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        std::cerr << "korvel: no sound output for the speaker: " << SDL_GetError() << "\n";
        return false;
    }
    // The device may run at another rate than asked, and Fill divides by this, so it is set before
    // playback starts.
    rate_hz_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlTone::Set(std::uint16_t hz) {
    if (hz != 0 && !Open()) return;
    tone_hz_ = hz;
}

void SdlTone::Fill(void* self, Uint8* stream, int size_bytes) {
    auto& tone = *static_cast<SdlTone*>(self);
    auto* samples = reinterpret_cast<Sint16*>(stream);
    const int count = size_bytes / static_cast<int>(sizeof(Sint16));
    const std::uint32_t hz = tone.tone_hz_.load();
    // The share of a period each sample covers: 441 Hz at 44100 gives 0.01, about 50 samples high,
    // then 50 low.
    const double step = static_cast<double>(hz) / tone.rate_hz_;
    for (int i = 0; i < count; ++i) {
        if (hz == 0) {
            samples[i] = 0;
            continue;
        }
        samples[i] = tone.phase_ < 0.5 ? amplitude : static_cast<Sint16>(-amplitude);
        tone.phase_ += step;
        // Subtracting keeps the fraction past the period's end; a reset to 0 would put the pitch
        // off.
        if (tone.phase_ >= 1) tone.phase_ -= 1;
    }
}
