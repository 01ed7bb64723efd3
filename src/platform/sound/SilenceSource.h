// SPDX-License-Identifier: GPL-3.0-or-later
// SilenceSource: a card whose line input is flat.
#pragma once

#include <algorithm>

#include "platform/sound/ClockedSource.h"

namespace SoundCard {

class SilenceSource final : public ClockedSource {
protected:
    void RateChanged(double) override {}
    void Play(std::span<std::uint8_t> samples) override { std::fill(samples.begin(), samples.end(), 128); }
    void Pass(std::uint64_t) override {}
};

}  // namespace SoundCard
