// SPDX-License-Identifier: GPL-3.0-or-later
// SourceChoice: what --source names: the kind of input behind the card, the
// capture device or recording, and the simulated receiver's seed. The one
// reader of that grammar, for the command line and the card alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace SoundCard {

struct SourceChoice {
    enum class Kind { Live, Wav, Sim, Silence, None };
    Kind kind = Kind::Live;
    std::string name;        // live: the device, empty for the default one; wav: the file
    std::uint64_t seed = 1;  // sim
};

// Reads live[:DEVICE], wav:FILE, sim[:SEED], silence or none. A malformed
// text gives nullopt, with what is wrong in `why` when it is given.
std::optional<SourceChoice> ParseSource(const std::string& text, std::string* why = nullptr);

}  // namespace SoundCard
