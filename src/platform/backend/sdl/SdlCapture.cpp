#include "platform/backend/sdl/SdlCapture.h"

#include <iostream>
#include <memory>

#include "platform/sound/LiveSource.h"

namespace SoundCard {

SdlCapture::SdlCapture(const std::string& device) {
    const std::string name = device.empty() ? "default capture device" : "capture device \"" + device + "\"";
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << name << ": " << SDL_GetError() << '\n';
        return;
    }
    audio_up_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kLiveRate_hz;
    wanted.format = AUDIO_U8;
    wanted.channels = 1;
    wanted.samples = 256;
    wanted.callback = &SdlCapture::Arrive;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 1, &wanted, &obtained, 0);
    if (device_ == 0) {
        std::cerr << name << ": " << SDL_GetError() << '\n';
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

SdlCapture::~SdlCapture() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audio_up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlCapture::Arrive(void* self, Uint8* stream, int length_bytes) {
    // What does not fit is dropped, as an overrun card would.
    static_cast<SdlCapture*>(self)->fifo_.Push({stream, static_cast<std::size_t>(length_bytes)});
}

std::unique_ptr<AudioSource> MakeLiveSource(const std::string& device) { return std::make_unique<SdlCapture>(device); }

void ListCaptureDevices() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "capture devices: " << SDL_GetError() << '\n';
        return;
    }
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) std::cout << name << '\n';
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace SoundCard
