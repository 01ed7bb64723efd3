// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/sdl/SdlCapture.h"

#include <memory>
#include <stdexcept>

#include "platform/backend/Backend.h"

namespace Backend {

// Records from an SDL input device and lists the devices there are. SDL's audio thread runs
// Arrive, which pushes bytes into the FIFO that the reader drains, so samples pass without a lock.
// Starting, stopping, opening and closing SDL audio share one mutex, which the speaker's tone
// takes too. SDL failures are thrown inside the classes; OpenCapture and ListCapture turn them
// into text.
std::mutex& SdlAudioLock() {
    static std::mutex lock;
    return lock;
}

SdlAudio::SdlAudio() {
    const std::lock_guard<std::mutex> hold(SdlAudioLock());
    // The hints count only before the audio subsystem starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_INCLUDE_MONITORS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "KORVEL");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(SDL_GetError());
}

SdlAudio::~SdlAudio() {
    const std::lock_guard<std::mutex> hold(SdlAudioLock());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlCapture::SdlCapture(const std::string& device) : name_(device) {
    SDL_AudioSpec wanted{};
    wanted.freq = SoundCard::kLiveRate_hz;
    wanted.format = AUDIO_U8;
    wanted.channels = 1;
    wanted.samples = 256;
    wanted.callback = &SdlCapture::Arrive;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Taken only now, with audio_ already built: its constructor locks the same non-recursive
    // mutex and would deadlock under this one.
    const std::lock_guard<std::mutex> hold(SdlAudioLock());
    device_ = SDL_OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 1, &wanted, &obtained, 0);
    if (device_ == 0) throw std::runtime_error(SDL_GetError());
    // SDL opens devices paused; Arrive gets nothing until this call.
    SDL_PauseAudioDevice(device_, 0);
}

SdlCapture::~SdlCapture() {
    // Released when this body ends, before audio_ is destroyed and locks again. Closing here also
    // stops the callback while fifo_ still exists.
    const std::lock_guard<std::mutex> hold(SdlAudioLock());
    SDL_CloseAudioDevice(device_);
}

SoundCard::CaptureDevice::Opener SdlCapture::Reopener() const {
    // A device opened afresh brings SDL's audio up again, if nothing else
    // holds it, so a restarted audio server is found.
    return [name = name_] {
        std::string error;
        return OpenCapture(name, error);
    };
}

void SDLCALL SdlCapture::Arrive(void* self, Uint8* stream, int length_bytes) {
    // What does not fit is dropped, as an overrun card would.
    static_cast<SdlCapture*>(self)->fifo_.Push({stream, static_cast<std::size_t>(length_bytes)});
}

std::unique_ptr<SoundCard::CaptureDevice> OpenCapture(const std::string& device, std::string& error) {
    try {
        return std::make_unique<SdlCapture>(device);
    } catch (const std::runtime_error& e) {
        error = e.what();
        return nullptr;
    }
}

CaptureList ListCapture() {
    CaptureList list;
    try {
        SdlAudio audio;
        if (const char* driver = SDL_GetCurrentAudioDriver()) list.driver = driver;
        // 1 asks for capture devices. SDL may answer -1 when it cannot list them, and the loop
        // then leaves the names empty.
        const int count = SDL_GetNumAudioDevices(1);
        for (int i = 0; i < count; ++i) {
            if (const char* name = SDL_GetAudioDeviceName(i, 1)) list.names.emplace_back(name);
        }
    } catch (const std::runtime_error& e) {
        list.error = e.what();
    }
    return list;
}

}  // namespace Backend
