// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/SourceChoice.h"

#include <charconv>
#include <utility>
#include <vector>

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

template <typename T>
bool Number(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

constexpr int kMinRate_hz = 1000, kMaxRate_hz = 384000;

bool Rate(const std::string& text, int& rate_hz) {
    return Number(text, rate_hz) && rate_hz >= kMinRate_hz && rate_hz <= kMaxRate_hz;
}

bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// [HOST:]PORT[:RATE]; a bracketed host may hold colons ([::1]:7355).
std::optional<SourceChoice> ParseUdp(const std::string& text, std::string* why) {
    SourceChoice choice{SourceChoice::Kind::Udp, "127.0.0.1", {}};
    std::string rest = text;
    if (rest.starts_with("[")) {
        const std::size_t close = rest.find("]:");
        if (close == std::string::npos) return Refuse(why, "udp: a bracketed host ends with ]:PORT");
        choice.name = rest.substr(1, close - 1);
        rest = rest.substr(close + 2);
    }
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t colon = rest.find(':', start);
        parts.push_back(rest.substr(start, colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    // HOST:PORT and PORT:RATE both have two parts: a host is not all digits.
    const bool named = !text.starts_with("[") && (parts.size() == 3 || (parts.size() == 2 && !AllDigits(parts[0])));
    if (named) {
        choice.name = parts.front();
        parts.erase(parts.begin());
    }
    if (parts.empty() || parts.size() > 2 || choice.name.empty()) return Refuse(why, "expected udp:[HOST:]PORT[:RATE]");
    if (!Number(parts[0], choice.port) || choice.port == 0) return Refuse(why, "udp: the port must be 1 to 65535");
    if (parts.size() == 2 && !Rate(parts[1], choice.rate_hz))
        return Refuse(why, "the rate must be a whole number of Hz from 1000 to 384000");
    return choice;
}

// FILE|-[:RATE[:FORMAT]], read from the right: a file name may hold colons.
std::optional<SourceChoice> ParsePcm(const std::string& text, std::string* why) {
    SourceChoice choice{SourceChoice::Kind::Pcm, text, {}};
    const auto last_part = [&]() -> std::string {
        const std::size_t colon = choice.name.rfind(':');
        return colon == std::string::npos ? std::string() : choice.name.substr(colon + 1);
    };
    const auto cut_last = [&] { choice.name.resize(choice.name.rfind(':')); };
    static const std::pair<const char*, PcmFormat> formats[] = {
        {"s16le", PcmFormat::S16le}, {"u8", PcmFormat::U8}, {"f32le", PcmFormat::F32le}};
    bool has_format = false;
    for (const auto& [format_name, format] : formats)
        if (last_part() == format_name) {
            choice.format = format;
            has_format = true;
        }
    if (has_format) {
        cut_last();
        if (!AllDigits(last_part())) return Refuse(why, "pcm: a format follows a rate: pcm:FILE:RATE:FORMAT");
    }
    if (AllDigits(last_part())) {
        if (!Rate(last_part(), choice.rate_hz))
            return Refuse(why, "the rate must be a whole number of Hz from 1000 to 384000");
        cut_last();
    }
    if (choice.name.empty()) return Refuse(why, "pcm: needs a file name, or - for standard input");
    if (choice.name.starts_with("-:")) return Refuse(why, "pcm:- takes :RATE and :FORMAT (s16le, u8 or f32le)");
    return choice;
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
        if (!Number(*seed_text, choice.seed)) return Refuse(why, "the seed must be a whole number");
        return choice;
    }
    if (auto address = Argument(text, "udp")) return ParseUdp(*address, why);
    if (auto file = Argument(text, "pcm")) return ParsePcm(*file, why);
    return Refuse(why,
                  "expected live[:DEVICE], wav:FILE, sim[:SEED], silence, none, udp:[HOST:]PORT[:RATE] or "
                  "pcm:FILE|-[:RATE[:FORMAT]]");
}

}  // namespace SoundCard
