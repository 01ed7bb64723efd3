#include "platform/sound/Card.h"

#include <algorithm>
#include <utility>

#include "platform/machine/Clock.h"
#include "platform/Dpmi.h"
#include "platform/machine/Machine.h"

namespace SoundCard {
namespace {

constexpr std::size_t kScratch_bytes = 4096;

}  // namespace

Card::Card(std::unique_ptr<AudioSource> source, std::uint16_t base_port)
    : source_(std::move(source)), scratch_(kScratch_bytes) {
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
            const bool found_new = count != last_count_;
            last_count_ = count;
            Machine::Poll(found_new);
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
        const std::size_t part = static_cast<std::size_t>(
            std::min<std::uint64_t>({ready, scratch_.size(), dma_.ToTerminalCount()}));
        const std::span<std::uint8_t> samples(scratch_.data(), part);
        source_->Read(samples);
        dma_.Transfer(samples, Dpmi::Memory());
        ready -= part;
    }
}

}  // namespace SoundCard
