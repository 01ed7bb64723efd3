// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/Dsp.h"

#include <array>
#include <utility>

namespace SoundCard {
namespace {

constexpr std::uint16_t kReset = 0x6;
constexpr std::uint16_t kReadData = 0xA;
constexpr std::uint16_t kWrite = 0xC;
constexpr std::uint16_t kReadStatus = 0xE;
constexpr std::uint8_t kReady = 0xAA;

constexpr std::uint8_t kSetTimeConstant = 0x40;
constexpr std::uint8_t kSetBlockSize = 0x48;
constexpr std::uint8_t kAutoInitInput8 = 0x2C;
constexpr std::uint8_t kHalt8 = 0xD0;
constexpr std::uint8_t kContinue8 = 0xD4;

// Argument bytes of the commands a DSP of this family knows, so that the
// bytes of a command the card ignores are not taken for commands.
constexpr std::array<std::uint8_t, 256> ArgumentCounts() {
    std::array<std::uint8_t, 256> counts{};
    for (std::uint8_t c : {0x10, 0x38, 0x40, 0xE0, 0xE2, 0xE4}) counts[c] = 1;
    for (std::uint8_t c : {0x14, 0x16, 0x17, 0x24, 0x41, 0x42, 0x48, 0x74, 0x75, 0x76, 0x77, 0x80}) counts[c] = 2;
    for (int c = 0xB0; c <= 0xCF; ++c) counts[c] = 3;  // 16-bit-era transfer commands: mode, length
    return counts;
}
constexpr std::array<std::uint8_t, 256> kArgumentCounts = ArgumentCounts();

}  // namespace

bool Dsp::Handles(std::uint16_t port) const {
    const int offset = port - base_;
    return offset == kReset || offset == kReadData || offset == kWrite || offset == kReadStatus;
}

std::uint8_t Dsp::In(std::uint16_t port) {
    switch (port - base_) {
    case kReadData:
        if (read_data_) last_read_ = *std::exchange(read_data_, std::nullopt);
        return last_read_;
    case kWrite: return write_stuck_ ? 0x80 : 0x00;
    case kReadStatus:
        // Reading here also acknowledges the DSP's interrupt; no interrupt
        // line is wired, as the capture polls the DMA count instead.
        return read_data_ ? 0x80 : 0x00;
    default: return 0;  // the reset port is write-only
    }
}

void Dsp::Out(std::uint16_t port, std::uint8_t value) {
    const int offset = port - base_;
    if (offset == kWrite) {
        Write(value);
    } else if (offset == kReset) {
        const bool line = (value & 1) != 0;
        if (line) {
            // Reset ends any transfer and any half-written command.
            input_ = false;
            halted_ = false;
            arguments_wanted_ = 0;
            read_data_.reset();
        } else if (reset_line_) {
            read_data_ = kReady;
        }
        reset_line_ = line;
    }
}

void Dsp::Write(std::uint8_t byte) {
    if (arguments_wanted_ > 0) {
        arguments_[arguments_had_++] = byte;
        if (--arguments_wanted_ == 0) Execute();
        return;
    }
    command_ = byte;
    arguments_had_ = 0;
    arguments_wanted_ = kArgumentCounts[byte];
    if (arguments_wanted_ == 0) Execute();
}

void Dsp::Execute() {
    switch (command_) {
    case kSetTimeConstant: time_constant_ = arguments_[0]; break;
    case kAutoInitInput8:
        input_ = true;
        halted_ = false;
        break;
    case kHalt8: halted_ = true; break;
    case kContinue8: halted_ = false; break;
    case kSetBlockSize:  // only times the end-of-block interrupt, which is not wired
    default: break;
    }
}

}  // namespace SoundCard
