// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker through SDL audio output: a square tone, opened on first use.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

class SdlTone {
public:
    SdlTone() = default;
    SdlTone(const SdlTone&) = delete;
    SdlTone& operator=(const SdlTone&) = delete;
    ~SdlTone();

    // 0 stops the tone. When no output device opens, the speaker stays silent.
    void Set(std::uint16_t hz);

private:
    static void Fill(void* self, Uint8* stream, int size_bytes);
    bool Open();

    SDL_AudioDeviceID device_ = 0;
    bool tried_ = false;
    int rate_hz_ = 0;
    std::atomic<std::uint32_t> tone_hz_{0};
    double phase_ = 0;  // audio thread only: position in the period, 0..1
};
