// SPDX-License-Identifier: GPL-3.0-or-later
// Card: the sound card in its slot (DSP and source) and the board's DMA
// controller, wired together. The transfer is lazy: the card catches up
// with its source whenever the count register is read or a port is written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sound/AudioSource.h"
#include "platform/sound/Dma8237.h"
#include "platform/sound/Dsp.h"
#include "platform/sound/SoundCard.h"

namespace SoundCard {

class Card {
public:
    // Without a source the slot is empty: only the DMA controller answers.
    // Every read of the count calls poll (when given).
    Card(std::unique_ptr<AudioSource> source, std::uint16_t base_port, PollHook poll);

    bool Handles(std::uint16_t port) const;
    std::uint8_t In(std::uint16_t port);
    void Out(std::uint16_t port, std::uint8_t value);

    // Catches up, then estimates when the count enters its next stretch;
    // none while the DSP does not input or the channel is masked.
    std::optional<std::int64_t> NextBoundary_us();

    // The DSP, absent from an empty slot.
    Dsp* DspChip() { return dsp_ ? &*dsp_ : nullptr; }

private:
    void CatchUp();

    PollHook poll_;
    std::unique_ptr<AudioSource> source_;
    std::optional<Dsp> dsp_;
    Dma8237 dma_;
    std::optional<std::uint16_t> last_count_;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace SoundCard
