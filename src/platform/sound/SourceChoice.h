// SPDX-License-Identifier: GPL-3.0-or-later
// SourceChoice: what --source names: the kind of input behind the card, the
// capture device or recording, and the simulated receiver's seed. The one
// reader of that grammar, for the command line and the card alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace SoundCard {

// Sample formats of raw PCM (udp: is always s16le).
enum class PcmFormat { S16le, U8, F32le };

struct SourceChoice {
    enum class Kind { Live, Wav, Sim, Silence, None, Udp, Pcm };
    Kind kind = Kind::Live;
    // live: the device, empty for the default one; wav: the file; pcm: the
    // file, "-" for standard input; udp: the host to bind to.
    std::string name;
    std::uint64_t seed = 1;  // sim
    std::uint16_t port = 0;  // udp
    int rate_hz = 48000;     // udp, pcm
    PcmFormat format = PcmFormat::S16le;
};

// Reads live[:DEVICE], wav:FILE, sim[:SEED], silence, none,
// udp:[HOST:]PORT[:RATE] or pcm:FILE|-[:RATE[:FORMAT]]. A malformed text
// gives nullopt, with what is wrong in `why` when it is given.
std::optional<SourceChoice> ParseSource(const std::string& text, std::string* why = nullptr);

}  // namespace SoundCard
