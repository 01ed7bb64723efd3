// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/Card.h"

#include <algorithm>
#include <utility>

#include "platform/Dpmi.h"
#include "platform/machine/Clock.h"

namespace SoundCard {
namespace {

constexpr std::size_t kScratch_bytes = 4096;

// A capture program compares the count with a few values only: the top of
// the ring (the start-up check waits for the count to leave its two highest
// values), the half of the ring and the terminal count. Between them the
// count shows it nothing new.
struct Edges {
    std::uint32_t top, half;
    explicit Edges(const Dma8237& dma) : top(dma.RingLength() - 2), half(dma.RingLength() / 2) {}
    int Stretch(std::uint16_t count) const { return (count >= top) + (count >= half); }
    // Samples until the count drops below the next edge or reaches the terminal count.
    std::uint32_t ToNext(std::uint16_t count) const {
        std::uint32_t samples = count + 1u;
        for (std::uint32_t edge : {top, half})
            if (count >= edge) samples = std::min(samples, count - edge + 1);
        return samples;
    }
};

}  // namespace

Card::Card(std::unique_ptr<AudioSource> source, std::uint16_t base_port, PollHook poll)
    : poll_(poll), source_(std::move(source)), scratch_(kScratch_bytes) {
    if (!source_) return;
    dsp_.emplace(base_port);
    source_->SetPeriod(dsp_->SamplePeriod_us(), Clock::Now_us());
}

bool Card::Handles(std::uint16_t port) const { return Dma8237::Handles(port) || (dsp_ && dsp_->Handles(port)); }

std::uint8_t Card::In(std::uint16_t port) {
    if (Dma8237::Handles(port)) {
        // One poll per 16-bit count read, on its low byte.
        if (port == Dma8237::kCountPort && !dma_.FlipFlopHigh()) {
            CatchUp();
            const std::uint16_t count = dma_.CurrentCount();
            const Edges edges(dma_);
            // A count that went up was reloaded (or the channel stopped).
            const bool found_new =
                !last_count_ || count > *last_count_ || edges.Stretch(count) != edges.Stretch(*last_count_);
            last_count_ = count;
            if (poll_) poll_(found_new);
        }
        return dma_.In(port);
    }
    return dsp_ && dsp_->Handles(port) ? dsp_->In(port) : 0;
}

void Card::Out(std::uint16_t port, std::uint8_t value) {
    // What arrived so far went by the old settings.
    CatchUp();
    if (Dma8237::Handles(port)) {
        dma_.Out(port, value);
    } else if (dsp_ && dsp_->Handles(port)) {
        const std::uint32_t period_us = dsp_->SamplePeriod_us();
        dsp_->Out(port, value);
        if (dsp_->SamplePeriod_us() != period_us) source_->SetPeriod(dsp_->SamplePeriod_us(), Clock::Now_us());
    }
}

std::optional<std::int64_t> Card::NextBoundary_us() {
    if (!source_) return std::nullopt;
    CatchUp();
    if (!dsp_->Inputting() || !dma_.Unmasked()) return std::nullopt;
    const std::uint32_t samples = Edges(dma_).ToNext(dma_.CurrentCount());
    return Clock::Now_us() + static_cast<std::int64_t>(samples) * dsp_->SamplePeriod_us();
}

void Card::CatchUp() {
    if (!source_) return;
    std::uint64_t ready = source_->Ready(Clock::Now_us());
    while (ready > 0) {
        if (!dsp_->Inputting() || !dma_.Unmasked()) {
            // Nobody takes these samples: time moves, the count does not.
            source_->Skip(ready);
            return;
        }
        if (dma_.AutoInitialise() && ready > dma_.RingLength()) {
            // Only the last ring's worth survives in memory; count the older ones through.
            const std::uint64_t older = ready - dma_.RingLength();
            source_->Skip(older);
            dma_.Skip(older);
            ready -= older;
        }
        const std::size_t part =
            static_cast<std::size_t>(std::min<std::uint64_t>({ready, scratch_.size(), dma_.ToTerminalCount()}));
        const std::span<std::uint8_t> samples(scratch_.data(), part);
        source_->Read(samples);
        dma_.Transfer(samples, Dpmi::Memory());
        ready -= part;
    }
}

}  // namespace SoundCard
