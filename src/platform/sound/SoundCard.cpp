// SPDX-License-Identifier: GPL-3.0-or-later
// The sound card of the machine: which source feeds it, and the ports it
// answers. With no card the DMA controller on the board still answers.
#include "platform/sound/SoundCard.h"

#include <filesystem>
#include <iostream>
#include <utility>

#include "platform/sound/Card.h"
#include "platform/sound/LiveSource.h"
#include "platform/sound/PcmInput.h"
#include "platform/sound/SilenceSource.h"
#include "platform/sound/SimSource.h"
#include "platform/sound/SourceChoice.h"
#include "platform/sound/StreamDevice.h"
#include "platform/sound/WavSource.h"

namespace SoundCard {
namespace {

constexpr std::uint16_t kBasePort = 0x220;
// Half of the program's 8192-byte ring: after a recording's end the block
// holding its last samples is complete within that many more.
constexpr std::uint64_t kAfterEnd_samples = 4096;

// The source as the card takes from it, watched for what the machine asks:
// whether a sample ever reached memory, and when a recording is over.
class Watched final : public AudioSource {
public:
    explicit Watched(std::unique_ptr<AudioSource> inner) : inner_(std::move(inner)) {}

    void SetPeriod(std::uint32_t period_us, std::int64_t now_us) override { inner_->SetPeriod(period_us, now_us); }
    std::uint64_t Ready(std::int64_t now_us) override { return inner_->Ready(now_us); }
    void Read(std::span<std::uint8_t> samples) override {
        const bool ended = inner_->Ended();
        inner_->Read(samples);
        transferred_ = transferred_ || !samples.empty();
        CountAfterEnd(ended ? samples.size() : 0);
    }
    void Skip(std::uint64_t count) override {
        const bool ended = inner_->Ended();
        inner_->Skip(count);
        CountAfterEnd(ended ? count : 0);
    }
    bool Ended() const override { return inner_->Ended(); }
    bool Lost() const override { return inner_->Lost(); }

    bool Transferred() const { return transferred_; }
    void (*end_action)() = nullptr;

private:
    // Samples of a call in which the end came are not counted: the action
    // may come a little late, never early.
    void CountAfterEnd(std::uint64_t samples) {
        if (told_end_ || !inner_->Ended()) return;
        after_end_ += samples;
        if (after_end_ < kAfterEnd_samples) return;
        told_end_ = true;
        if (end_action) end_action();
    }

    std::unique_ptr<AudioSource> inner_;
    bool transferred_ = false;
    std::uint64_t after_end_ = 0;  // samples taken after the end
    bool told_end_ = false;
};

// A raw PCM file is played as a recording; standard input or a pipe as a
// stream that comes in real time.
std::unique_ptr<AudioSource> MakePcm(const std::string& text, const SourceChoice& choice, std::string& why) {
    std::error_code ec;
    if (choice.name != "-" && std::filesystem::is_regular_file(choice.name, ec)) {
        int format = SF_FORMAT_RAW | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE;
        std::uintmax_t sample_bytes = 2;
        if (choice.format == PcmFormat::U8) {
            format = SF_FORMAT_RAW | SF_FORMAT_PCM_U8;
            sample_bytes = 1;
        } else if (choice.format == PcmFormat::F32le) {
            format = SF_FORMAT_RAW | SF_FORMAT_FLOAT | SF_ENDIAN_LITTLE;
            sample_bytes = 4;
        }
        if (const auto stray = std::filesystem::file_size(choice.name, ec) % sample_bytes; !ec && stray != 0)
            std::cerr << "korvel: " << text << ": the file ends inside a sample; "
                      << (stray == 1 ? "its last byte is" : "its last " + std::to_string(stray) + " bytes are")
                      << " left out\n";
        return WavSource::OpenRaw(choice.name, choice.rate_hz, format, &why);
    }
    auto input = OpenPipe(choice.name, why);
    if (!input) return nullptr;
    return std::make_unique<LiveSource>(std::make_unique<StreamDevice>(std::move(input), choice, text), text);
}

std::unique_ptr<Card> card;
Watched* watched = nullptr;  // the card's source, while there is a card with one
bool programmed = false;     // the program has written to the card's or the DMA controller's ports
PollHook poll_hook = nullptr;

// The source a choice names (null for none); false, saying why, when it
// cannot be made.
bool MakeSource(const std::string& text, const SourceChoice& choice, std::unique_ptr<CaptureDevice> capture,
                std::unique_ptr<AudioSource>& source, std::string& why) {
    switch (choice.kind) {
    case SourceChoice::Kind::None: return true;
    case SourceChoice::Kind::Silence: source = std::make_unique<SilenceSource>(); return true;
    case SourceChoice::Kind::Sim: source = std::make_unique<SimSource>(choice.seed); return true;
    case SourceChoice::Kind::Wav: source = WavSource::Open(choice.name, &why); return source != nullptr;
    case SourceChoice::Kind::Pcm: source = MakePcm(text, choice, why); return source != nullptr;
    case SourceChoice::Kind::Udp: {
        auto input = OpenUdp(choice, why);
        if (!input) return false;
        source = std::make_unique<LiveSource>(std::make_unique<StreamDevice>(std::move(input), choice, text), text);
        return true;
    }
    case SourceChoice::Kind::Live:
        if (!capture) {
            why = "no capture device was opened for it";
            return false;
        }
        source = std::make_unique<LiveSource>(std::move(capture), text);
        return true;
    }
    return false;
}

void Install(std::unique_ptr<AudioSource> source) {
    Shutdown();
    if (source) {
        auto watching = std::make_unique<Watched>(std::move(source));
        watched = watching.get();
        source = std::move(watching);
    }
    card = std::make_unique<Card>(std::move(source), kBasePort, poll_hook);
}

}  // namespace

bool Configure(const std::string& source_text, std::unique_ptr<CaptureDevice> capture, std::string* why) {
    Shutdown();
    std::string reason;
    const auto choice = ParseSource(source_text, &reason);
    std::unique_ptr<AudioSource> source;
    if (!choice || !MakeSource(source_text, *choice, std::move(capture), source, reason)) {
        if (why != nullptr) *why = reason;
        return false;
    }
    Install(std::move(source));
    return true;
}

void ConfigureWith(std::unique_ptr<AudioSource> source) { Install(std::move(source)); }

void Shutdown() {
    watched = nullptr;
    card.reset();
    programmed = false;
}

void SetPoll(PollHook poll) { poll_hook = poll; }

bool Handles(std::uint16_t port) { return card && card->Handles(port); }
std::uint8_t In(std::uint16_t port) { return card ? card->In(port) : 0; }
void Out(std::uint16_t port, std::uint8_t value) {
    programmed = true;
    if (card) card->Out(port, value);
}

bool InputLost() { return watched && watched->Lost(); }

bool CaptureFailed() { return programmed && !(watched && watched->Transferred()); }

void WhenSourceEnds(void (*action)()) {
    if (watched) watched->end_action = action;
}

std::optional<std::int64_t> NextBoundary_us() { return card ? card->NextBoundary_us() : std::nullopt; }

void SetWriteStatusStuck(bool stuck) {
    if (Dsp* dsp = card ? card->DspChip() : nullptr) dsp->SetWriteStatusStuck(stuck);
}

void SetBasePort(std::uint16_t base_port) {
    if (Dsp* dsp = card ? card->DspChip() : nullptr) dsp->SetBase(base_port);
}

}  // namespace SoundCard
