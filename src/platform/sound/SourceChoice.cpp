// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/SourceChoice.h"

#include <charconv>

namespace SoundCard {
namespace {

// The text after "kind:", empty for the bare kind, nullopt for another kind.
std::optional<std::string> Argument(const std::string& text, const std::string& kind) {
    if (text == kind) return std::string();
    if (text.starts_with(kind + ":")) return text.substr(kind.size() + 1);
    return std::nullopt;
}

std::optional<SourceChoice> Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

}  // namespace

std::optional<SourceChoice> ParseSource(const std::string& text, std::string* why) {
    using Kind = SourceChoice::Kind;
    if (text == "none") return SourceChoice{Kind::None, {}, {}};
    if (text == "silence") return SourceChoice{Kind::Silence, {}, {}};
    if (auto device = Argument(text, "live")) {
        if (text != "live" && device->empty()) return Refuse(why, "live: needs a device name");
        return SourceChoice{Kind::Live, *device, {}};
    }
    if (auto file = Argument(text, "wav")) {
        if (file->empty()) return Refuse(why, "wav: needs a file name");
        return SourceChoice{Kind::Wav, *file, {}};
    }
    if (auto seed_text = Argument(text, "sim")) {
        SourceChoice choice{Kind::Sim, {}, 1};
        if (text == "sim") return choice;
        const char* end = seed_text->data() + seed_text->size();
        auto [stop, error] = std::from_chars(seed_text->data(), end, choice.seed);
        if (seed_text->empty() || error != std::errc() || stop != end)
            return Refuse(why, "the seed must be a whole number");
        return choice;
    }
    return Refuse(why, "expected live[:DEVICE], wav:FILE, sim[:SEED], silence or none");
}

}  // namespace SoundCard
