// SPDX-License-Identifier: GPL-3.0-or-later
// Dsp: the Sound Blaster compatible DSP at its base port: reset protocol,
// read and write status, and the commands of 8-bit auto-initialised input.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace SoundCard {

class Dsp {
public:
    explicit Dsp(std::uint16_t base_port) : base_(base_port) {}

    bool Handles(std::uint16_t port) const;
    std::uint8_t In(std::uint16_t port);
    void Out(std::uint16_t port, std::uint8_t value);

    // True while auto-initialised input runs and is not halted: the DSP then
    // asks for a DMA transfer for every sample.
    bool Inputting() const { return input_ && !halted_; }
    // 256 - time constant: 1,000,000 / period samples a second.
    std::uint32_t SamplePeriod_us() const { return 256u - time_constant_; }

    void SetWriteStatusStuck(bool stuck) { write_stuck_ = stuck; }
    void SetBase(std::uint16_t base_port) { base_ = base_port; }

private:
    void Write(std::uint8_t byte);
    void Execute();

    std::uint16_t base_;
    bool reset_line_ = false;
    std::optional<std::uint8_t> read_data_;  // the byte waiting at the read-data port
    std::uint8_t last_read_ = 0;
    bool write_stuck_ = false;

    std::uint8_t command_ = 0;
    int arguments_wanted_ = 0;  // bytes still to come for command_
    int arguments_had_ = 0;
    std::array<std::uint8_t, 3> arguments_{};

    std::uint8_t time_constant_ = 0;  // until the program sets one
    bool input_ = false;
    bool halted_ = false;
};

}  // namespace SoundCard
