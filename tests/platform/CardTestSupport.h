// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the sound card's tests: the card driven through its ports as the
// capture code drives it.
#pragma once

#include <cstdint>

#include "platform/Ports.h"
#include "platform/machine/Clock.h"

namespace card_test {

constexpr std::int64_t kPeriod_us = 122;  // time constant 134

inline void WriteDsp(std::uint8_t byte, std::uint16_t base = 0x220) {
    for (int i = 0; i < 10000 && Ports::In(base + 0xC) >= 0x80; ++i) {}
    Ports::Out(base + 0xC, byte);
}

inline std::uint16_t ReadCount() {
    const std::uint8_t low = Ports::In(0x03);
    return static_cast<std::uint16_t>(Ports::In(0x03) << 8 | low);
}

// Channel 1 in auto-initialised writes of count + 1 bytes at page:offset.
inline void ProgramDma(std::uint32_t linear, std::uint16_t count = 8191) {
    Ports::Out(0x0A, 5);
    Ports::Out(0x83, static_cast<std::uint8_t>(linear >> 16));
    Ports::Out(0x0C, 0);
    Ports::Out(0x02, static_cast<std::uint8_t>(linear));
    Ports::Out(0x02, static_cast<std::uint8_t>(linear >> 8));
    Ports::Out(0x03, static_cast<std::uint8_t>(count));
    Ports::Out(0x03, static_cast<std::uint8_t>(count >> 8));
    Ports::Out(0x0B, 0x55);
    Ports::Out(0x0A, 1);
}

// The capture start: DMA, then time constant, block size and input.
inline void StartCapture(std::uint32_t linear, std::uint8_t time_constant = 134) {
    ProgramDma(linear);
    for (std::uint8_t byte : {std::uint8_t{0x40}, time_constant, std::uint8_t{0x48}, std::uint8_t{0xFF},
                              std::uint8_t{0x1F}, std::uint8_t{0x2C}})
        WriteDsp(byte);
}

// Moves the sim clock to a machine time (reads of the count may have moved it too).
inline void AdvanceTo(std::int64_t time_us) { Clock::Advance_us(time_us - Clock::Now_us()); }

}  // namespace card_test
