// SPDX-License-Identifier: GPL-3.0-or-later
// Dma8237: the DMA controller's channel 1 as plain data: base and current
// address and count, the page register, mode, mask and the byte flip-flop
// that the address and count ports share.
#pragma once

#include <cstdint>
#include <span>

namespace SoundCard {

class Dma8237 {
public:
    static constexpr std::uint16_t kAddressPort = 0x02;
    static constexpr std::uint16_t kCountPort = 0x03;
    static constexpr std::uint16_t kMaskPort = 0x0A;
    static constexpr std::uint16_t kModePort = 0x0B;
    static constexpr std::uint16_t kFlipFlopPort = 0x0C;
    static constexpr std::uint16_t kPagePort = 0x83;

    static bool Handles(std::uint16_t port);
    std::uint8_t In(std::uint16_t port);
    void Out(std::uint16_t port, std::uint8_t value);

    // The next byte of a 16-bit register access is the high one.
    bool FlipFlopHigh() const { return flip_flop_high_; }
    std::uint16_t CurrentCount() const { return current_count_; }

    // True when the channel answers a transfer request.
    bool Unmasked() const { return !masked_; }
    bool AutoInitialise() const { return (mode_ & 0x10) != 0; }
    // Bytes until the terminal count.
    std::uint32_t ToTerminalCount() const { return current_count_ + 1u; }
    // Bytes of one pass from the base registers: the length of the ring.
    std::uint32_t RingLength() const { return base_count_ + 1u; }

    // Moves bytes from the device to memory, at most ToTerminalCount().
    void Transfer(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> memory);
    // Counts bytes through as Transfer would, without storing them (they
    // would be overwritten before anyone could see them).
    void Skip(std::uint64_t count);

private:
    int AddressStep() const;
    void Step(std::uint32_t count);

    std::uint16_t base_address_ = 0, current_address_ = 0;
    std::uint16_t base_count_ = 0, current_count_ = 0;
    std::uint8_t page_ = 0;
    std::uint8_t mode_ = 0;
    bool masked_ = true;
    bool flip_flop_high_ = false;
};

}  // namespace SoundCard
