// SPDX-License-Identifier: GPL-3.0-or-later
// CaptureDevice: a capture device of the host as the live source sees it:
// unsigned 8-bit mono samples that arrive on the device's own clock. The
// machine opens it and hands it to the card.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace SoundCard {

// A device is opened at the card's rate for time constant 134.
constexpr int kLiveRate_hz = 8197;

class CaptureDevice {
public:
    virtual ~CaptureDevice() = default;
    // Samples that arrived and were not taken yet.
    virtual std::size_t Waiting() = 0;
    // Takes the oldest samples, never more than are waiting.
    virtual void Take(std::span<std::uint8_t> samples) = 0;
    // Throws the oldest `count` away.
    virtual void Drop(std::size_t count) = 0;
    // True once the device is gone: unplugged, or its audio server stopped.
    virtual bool Lost() = 0;

    // Opens this device anew (by the same name, or the default one), null
    // while it cannot be opened. It outlives the device, and runs on a
    // thread of its own so that a slow audio server holds up nothing. Empty
    // for a device that cannot be opened anew (a stream): it is kept.
    using Opener = std::function<std::unique_ptr<CaptureDevice>()>;
    virtual Opener Reopener() const = 0;
};

}  // namespace SoundCard
