// SPDX-License-Identifier: GPL-3.0-or-later
// AudioSource: the receiver behind the card's line input. The source paces
// the card: it says how many samples are there for the card to take.
#pragma once

#include <cstdint>
#include <span>

namespace SoundCard {

class AudioSource {
public:
    virtual ~AudioSource() = default;

    // The card's sample period changed (its time constant) at machine time
    // now_us. The card takes every ready sample before it calls this.
    virtual void SetPeriod(std::uint32_t period_us, std::int64_t now_us) = 0;
    // Samples there for the card by machine time now_us and not yet taken.
    virtual std::uint64_t Ready(std::int64_t now_us) = 0;
    // Takes the next samples, unsigned 8 bit with 128 the zero level; never
    // more than are ready.
    virtual void Read(std::span<std::uint8_t> samples) = 0;
    // Takes the next samples and throws them away.
    virtual void Skip(std::uint64_t count) = 0;
    // True once a source that ends (a recording) has given its last sample.
    virtual bool Ended() const { return false; }
    // True while the device behind a live source is lost: the card hears silence.
    virtual bool Lost() const { return false; }
};

}  // namespace SoundCard
