// SPDX-License-Identifier: GPL-3.0-or-later
// PcmInput: where a stream of raw PCM comes from: UDP datagrams, or a pipe
// (standard input, a FIFO). Read on the stream's own thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/sound/SourceChoice.h"

namespace SoundCard {

class PcmInput {
public:
    virtual ~PcmInput() = default;
    // Waits at most timeout_ms for bytes and takes what came: one datagram
    // whole, or what the pipe had. 0 when nothing came; `ended` is set when
    // the stream is over.
    virtual std::size_t Receive(std::span<std::uint8_t> buffer, int timeout_ms, bool& ended) = 0;
    // True when each Receive is one datagram, to be a whole number of samples.
    virtual bool Datagrams() const = 0;
};

// A UDP socket bound to choice.name:choice.port; null, saying why, when it
// cannot be bound.
std::unique_ptr<PcmInput> OpenUdp(const SourceChoice& choice, std::string& why);
// Standard input for "-", else the named pipe; null, saying why, when it
// cannot be opened.
std::unique_ptr<PcmInput> OpenPipe(const std::string& name, std::string& why);

}  // namespace SoundCard
