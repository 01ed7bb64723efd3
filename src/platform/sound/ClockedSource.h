// SPDX-License-Identifier: GPL-3.0-or-later
// ClockedSource: a source that plays by the machine clock, one sample per
// sample period of the card, from the moment the card first sets its period.
#pragma once

#include "platform/sound/AudioSource.h"

namespace SoundCard {

class ClockedSource : public AudioSource {
public:
    void SetPeriod(std::uint32_t period_us, std::int64_t now_us) final;
    std::uint64_t Ready(std::int64_t now_us) final;
    void Read(std::span<std::uint8_t> samples) final;
    void Skip(std::uint64_t count) final;

protected:
    // The rate the following samples are made at.
    virtual void RateChanged(double rate_hz) = 0;
    // The next samples.
    virtual void Play(std::span<std::uint8_t> samples) = 0;
    // Moves past the next samples without making them.
    virtual void Pass(std::uint64_t count) = 0;

private:
    bool started_ = false;
    std::int64_t anchor_us_ = 0;  // time of the first sample at the current period
    std::uint32_t period_us_ = 1;
    std::uint64_t taken_ = 0;  // since the anchor
};

}  // namespace SoundCard
