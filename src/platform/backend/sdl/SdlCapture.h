// SPDX-License-Identifier: GPL-3.0-or-later
// SdlCapture: an SDL2 audio capture device. SDL converts to unsigned 8-bit
// mono at the card's rate; its callback hands the samples over through a
// lock-free FIFO.
#pragma once

#include <SDL.h>

#include <mutex>
#include <string>

#include "platform/sound/CaptureDevice.h"
#include "platform/sound/SpscFifo.h"

namespace Backend {

// SDL's audio is brought up and down, and its devices opened and closed, on
// more than one thread (a lost capture device is opened again on one of its
// own): one at a time, under this lock.
std::mutex& SdlAudioLock();

// SDL's audio, up for as long as the object lives, with the audio server's
// monitors of its outputs listed among the capture devices.
class SdlAudio {
public:
    // Throws std::runtime_error with SDL's reason when there is no audio.
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
};

class SdlCapture final : public SoundCard::CaptureDevice {
public:
    // Opens the device (the default one for an empty name); throws
    // std::runtime_error with SDL's reason when it cannot be opened.
    explicit SdlCapture(const std::string& device);
    ~SdlCapture() override;
    SdlCapture(const SdlCapture&) = delete;
    SdlCapture& operator=(const SdlCapture&) = delete;

    std::size_t Waiting() override { return fifo_.Size(); }
    void Take(std::span<std::uint8_t> samples) override { fifo_.Pop(samples); }
    void Drop(std::size_t count) override { fifo_.Drop(count); }
    // SDL marks a device that went away (or whose server died) stopped and
    // from then on feeds it silence; its device-removed event comes from
    // the same place, so the status tells with or without an event loop.
    bool Lost() override { return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }
    Opener Reopener() const override;

private:
    static void SDLCALL Arrive(void* self, Uint8* stream, int length_bytes);

    std::string name_;
    SdlAudio audio_;
    // Four seconds; the live source keeps far less, so what overflows is
    // only lost while the card is not read at all.
    SoundCard::SpscFifo<std::uint8_t, 1 << 15> fifo_;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace Backend
