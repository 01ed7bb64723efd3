// SPDX-License-Identifier: GPL-3.0-or-later
// Backend: the host side of the machine, a window or nothing at all.
// Internal to the platform.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sound/CaptureDevice.h"

namespace Backend {

class Backend {
public:
    virtual ~Backend() = default;
    // Takes the host's events (window, keys, pointer) into the machine.
    virtual void Pump() = 0;
    // Shows the visual page with the driver's pointer if either changed.
    virtual void Present() = 0;
    // True when Present has something new to show.
    virtual bool PictureChanged() = 0;
    // Sleeps up to timeout_us; a host event ends the sleep at once and is
    // taken in as Pump takes it.
    virtual void Wait(std::int64_t timeout_us) = 0;
    // The speaker: a square tone of the given frequency, 0 for silence.
    virtual void Tone(std::uint16_t hz) = 0;
};

// No window: the pages stay in memory and tones are only logged.
std::unique_ptr<Backend> MakeHeadless();
// A window titled "KORVEL" showing the visual page scaled by `scale` (0: the
// largest that fits the display, at most 2), at 4:3 with `crt`, else with
// square pixels. Throws std::runtime_error when no window can be opened.
std::unique_ptr<Backend> MakeSdl(int scale, bool crt);

// The machine's 80 x 25 text screen on the terminal (ncurses), keys from
// it. Throws std::runtime_error when standard input and output are no
// terminal. Built apart from the platform library: only programs that run
// on the text screen link it.
std::unique_ptr<Backend> MakeTerminal();

// Audio capture, through SDL with either backend. OpenCapture opens a
// capture device of the host (the default one for an empty name) that
// delivers at SoundCard::kLiveRate_hz; null, with the reason in `error`,
// when it cannot be opened.
std::unique_ptr<SoundCard::CaptureDevice> OpenCapture(const std::string& device, std::string& error);
struct CaptureList {
    std::vector<std::string> names;  // the audio server's monitors of its outputs too
    std::string driver;              // the host audio driver SDL chose
    std::string error;               // why there is no list at all; empty when there is
};
CaptureList ListCapture();

}  // namespace Backend
