/*
 * Splits a source text at its kind and checks what follows. Words without an argument are compared
 * whole; the others go through Argument, whose nullopt means "try the next kind" while an empty
 * string means the kind matched with nothing after it. Once a kind has matched, its branch returns
 * either a spec or a refusal.
 */
#include "platform/sound/SourceSpec.h"

#include <charconv>

namespace SoundCard {
namespace {

// The text after "kind:", empty for the bare kind, nullopt for another kind.
std::optional<std::string> Argument(const std::string& text, const std::string& kind) {
    if (text == kind) return std::string();
    if (text.starts_with(kind + ":")) return text.substr(kind.size() + 1);
    return std::nullopt;
}

std::optional<SourceSpec> Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

}  // namespace

std::optional<SourceSpec> ParseSource(const std::string& text, std::string* why) {
    using Kind = SourceSpec::Kind;
    // The empty braces make the seed 0 here, not the default 1 of the struct; the same holds for
    // silence, live and wav.
    if (text == "none") return SourceSpec{Kind::None, {}, {}};
    if (text == "silence") return SourceSpec{Kind::Silence, {}, {}};
    if (auto device = Argument(text, "live")) {
        if (text != "live" && device->empty()) return Refuse(why, "live: needs a device name");
        return SourceSpec{Kind::Live, *device, {}};
    }
    if (auto file = Argument(text, "wav")) {
        if (file->empty()) return Refuse(why, "wav: needs a file name");
        return SourceSpec{Kind::Wav, *file, {}};
    }
    if (auto seed_text = Argument(text, "sim")) {
        // Seed 1 stands for the bare word; from_chars overwrites it only when digits follow the
        // colon.
        SourceSpec spec{Kind::Sim, {}, 1};
        if (text == "sim") return spec;
        const char* end = seed_text->data() + seed_text->size();
        auto [stop, error] = std::from_chars(seed_text->data(), end, spec.seed);
        if (seed_text->empty() || error != std::errc() || stop != end)
            return Refuse(why, "the seed must be a whole number");
        return spec;
    }
    return Refuse(why, "expected live[:DEVICE], wav:FILE, sim[:SEED], silence or none");
}

}  // namespace SoundCard
