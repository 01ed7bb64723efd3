// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/Dma8237.h"

#include <algorithm>

namespace SoundCard {
namespace {

// Compared with the low two bits of a mask or mode byte, which select the channel; bytes for other
// channels are ignored.
constexpr std::uint8_t kChannel = 1;
constexpr std::uint8_t kModeDecrement = 0x20;
constexpr std::uint8_t kModeTransferMask = 0x0C;
constexpr std::uint8_t kModeWriteMemory = 0x04;

}  // namespace

bool Dma8237::Handles(std::uint16_t port) {
    return port == kAddressPort || port == kCountPort || port == kMaskPort || port == kModePort ||
           port == kFlipFlopPort || port == kPagePort;
}

// Gives the low byte, then the high one: a count of 0x03FF reads as 0xFF, then 0x03. Both ports
// turn the same flip-flop; the other ports read 0 and leave it alone.
std::uint8_t Dma8237::In(std::uint16_t port) {
    if (port != kAddressPort && port != kCountPort) return 0;
    const std::uint16_t value = port == kAddressPort ? current_address_ : current_count_;
    const bool high = flip_flop_high_;
    flip_flop_high_ = !flip_flop_high_;
    return static_cast<std::uint8_t>(high ? value >> 8 : value);
}

void Dma8237::Out(std::uint16_t port, std::uint8_t value) {
    switch (port) {
    case kAddressPort:
    case kCountPort: {
        std::uint16_t& base = port == kAddressPort ? base_address_ : base_count_;
        // Replaces one half and keeps the other: writing 0xFF, then 0x03 makes 0x03FF, a ring of
        // 1024 bytes.
        base = flip_flop_high_ ? static_cast<std::uint16_t>((base & 0x00FF) | value << 8)
                               : static_cast<std::uint16_t>((base & 0xFF00) | value);
        // Writing the base register writes the current one as well.
        (port == kAddressPort ? current_address_ : current_count_) = base;
        flip_flop_high_ = !flip_flop_high_;
        break;
    }
    case kMaskPort:
        // Bit 2 is the new mask state: 0x05 masks the channel, 0x01 opens it.
        if ((value & 3) == kChannel) masked_ = (value & 4) != 0;
        break;
    case kModePort:
        if ((value & 3) == kChannel) mode_ = value;
        break;
    // The value written does not matter; the next access is a low byte again.
    case kFlipFlopPort: flip_flop_high_ = false; break;
    case kPagePort: page_ = value; break;
    default: break;
    }
}

void Dma8237::Transfer(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> memory) {
    const bool stores = (mode_ & kModeTransferMask) == kModeWriteMemory;
    for (std::uint8_t byte : bytes) {
        if (stores) {
            // The page register does not count: the address wraps within its 64 KB.
            const std::uint32_t linear = static_cast<std::uint32_t>(page_) << 16 | current_address_;
            // A byte beyond the memory is dropped, but address and count still move on.
            if (linear < memory.size()) memory[linear] = byte;
        }
        // Before Step, which may reload the address from its base; the other way round each new
        // pass would start one byte off.
        current_address_ = static_cast<std::uint16_t>(current_address_ + AddressStep());
        Step(1);
    }
}

void Dma8237::Skip(std::uint64_t count) {
    // A whole pass leads back to the same place, so only the remainder counts: with a ring of
    // 1024, 2500 becomes 452.
    if (AutoInitialise()) count %= RingLength();
    // Goes in parts that end at the terminal count, so that Step can reload there. A channel
    // without auto-initialise masks itself, and the rest is dropped.
    while (count > 0 && !masked_) {
        const std::uint32_t part = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, ToTerminalCount()));
        current_address_ = static_cast<std::uint16_t>(current_address_ + AddressStep() * static_cast<int>(part));
        Step(part);
        count -= part;
    }
}

int Dma8237::AddressStep() const { return (mode_ & kModeDecrement) ? -1 : 1; }

// Counts down; at the terminal count an auto-initialised channel reloads
// from its base registers, any other masks itself.
void Dma8237::Step(std::uint32_t count) {
    // A count of 0 still stands for one byte to come. Callers pass no more than ToTerminalCount(),
    // as any excess would be lost in the reload.
    if (count < ToTerminalCount()) {
        current_count_ = static_cast<std::uint16_t>(current_count_ - count);
        return;
    }
    if (AutoInitialise()) {
        current_address_ = base_address_;
        current_count_ = base_count_;
    } else {
        // The count as it stands after rolling over below zero.
        current_count_ = 0xFFFF;
        masked_ = true;
    }
}

}  // namespace SoundCard
