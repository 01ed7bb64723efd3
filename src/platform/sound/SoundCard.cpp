// The sound card of the machine: which source feeds it, and the ports it
// answers. With no card the DMA controller on the board still answers.
#include "platform/sound/SoundCard.h"

#include <charconv>
#include <iostream>
#include <optional>

#include "platform/sound/Card.h"
#include "platform/sound/LiveSource.h"
#include "platform/sound/SilenceSource.h"
#include "platform/sound/SimSource.h"
#include "platform/sound/WavSource.h"

namespace SoundCard {
namespace {

constexpr std::uint16_t kBasePort = 0x220;
constexpr std::uint64_t kDefaultSeed = 1;

std::unique_ptr<Card> card;
PollHook poll_hook = nullptr;

bool Refuse(const std::string& text, const char* why) {
    std::cerr << "sound source \"" << text << "\": " << why << '\n';
    return false;
}

// The text after "kind:", or nullopt when the text is not of that kind.
std::optional<std::string> Argument(const std::string& text, const std::string& kind) {
    if (text == kind) return std::string();
    if (text.starts_with(kind + ":")) return text.substr(kind.size() + 1);
    return std::nullopt;
}

// The source a text names (null for none); false when the text is malformed
// or names a file that cannot be read.
bool MakeSource(const std::string& text, std::unique_ptr<AudioSource>& source) {
    if (text == "none") return true;
    if (text == "silence") {
        source = std::make_unique<SilenceSource>();
        return true;
    }
    if (auto seed_text = Argument(text, "sim")) {
        std::uint64_t seed = kDefaultSeed;
        if (text != "sim") {
            const char* end = seed_text->data() + seed_text->size();
            auto [stop, error] = std::from_chars(seed_text->data(), end, seed);
            if (seed_text->empty() || error != std::errc() || stop != end)
                return Refuse(text, "the seed must be a whole number");
        }
        source = std::make_unique<SimSource>(seed);
        return true;
    }
    if (auto file = Argument(text, "wav")) {
        if (file->empty()) return Refuse(text, "wav: needs a file name");
        source = WavSource::Open(*file);
        return source != nullptr;
    }
    if (auto device = Argument(text, "live")) {
        if (text != "live" && device->empty()) return Refuse(text, "live: needs a device name");
        source = MakeLiveSource(*device);
        return true;
    }
    return Refuse(text, "expected live[:DEVICE], wav:FILE, sim[:SEED], silence or none");
}

}  // namespace

bool Configure(const std::string& source_text) {
    Shutdown();
    std::unique_ptr<AudioSource> source;
    if (!MakeSource(source_text, source)) return false;
    card = std::make_unique<Card>(std::move(source), kBasePort, poll_hook);
    return true;
}

void ConfigureWith(std::unique_ptr<AudioSource> source) {
    Shutdown();
    card = std::make_unique<Card>(std::move(source), kBasePort, poll_hook);
}

void Shutdown() { card.reset(); }

void SetPoll(PollHook poll) { poll_hook = poll; }

bool Handles(std::uint16_t port) { return card && card->Handles(port); }
std::uint8_t In(std::uint16_t port) { return card ? card->In(port) : 0; }
void Out(std::uint16_t port, std::uint8_t value) {
    if (card) card->Out(port, value);
}

std::optional<std::int64_t> NextBoundary_us() { return card ? card->NextBoundary_us() : std::nullopt; }

void SetWriteStatusStuck(bool stuck) {
    if (Dsp* dsp = card ? card->DspChip() : nullptr) dsp->SetWriteStatusStuck(stuck);
}

void SetBasePort(std::uint16_t base_port) {
    if (Dsp* dsp = card ? card->DspChip() : nullptr) dsp->SetBase(base_port);
}

void ListDevices() { ListCaptureDevices(); }

}  // namespace SoundCard
