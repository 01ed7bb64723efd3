// SdlCapture: an SDL2 audio capture device as the card's source. SDL
// converts to unsigned 8-bit mono at the card's rate; its callback hands the
// samples over through a lock-free FIFO.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/sound/AudioSource.h"
#include "platform/sound/SpscFifo.h"

namespace SoundCard {

class SdlCapture final : public AudioSource {
public:
    // Opens the device (the default one for an empty name); a device that
    // cannot be opened prints SDL's error and delivers nothing.
    explicit SdlCapture(const std::string& device);
    ~SdlCapture() override;
    SdlCapture(const SdlCapture&) = delete;
    SdlCapture& operator=(const SdlCapture&) = delete;

    // The device keeps the rate it was opened at.
    void SetPeriod(std::uint32_t, std::int64_t) override {}
    std::uint64_t Ready(std::int64_t) override { return fifo_.Size(); }
    void Read(std::span<std::uint8_t> samples) override { fifo_.Pop(samples); }
    void Skip(std::uint64_t count) override { fifo_.Drop(static_cast<std::size_t>(count)); }

private:
    static void SDLCALL Arrive(void* self, Uint8* stream, int length_bytes);

    // Two seconds and more; a card that does not read for longer loses the oldest.
    SpscFifo<std::uint8_t, 1 << 15> fifo_;
    bool audio_up_ = false;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace SoundCard
