// SPDX-License-Identifier: GPL-3.0-or-later
// A stream's decoding on any bytes: the first byte picks the format, the
// rate and whether they come as datagrams or through a pipe; the rest is
// the stream, cut into pieces by the second byte. Every sample reaches the
// card's side as an unsigned 8-bit value and the stream ends.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/sound/PcmInput.h"
#include "platform/sound/StreamDevice.h"

namespace {

class Bytes final : public SoundCard::PcmInput {
public:
    Bytes(std::vector<std::uint8_t> bytes, std::size_t piece, bool datagrams)
        : bytes_(std::move(bytes)), piece_(piece), datagrams_(datagrams) {}
    std::size_t Receive(std::span<std::uint8_t> buffer, int, bool& ended) override {
        if (at_ >= bytes_.size()) {
            ended = true;
            return 0;
        }
        const std::size_t n = std::min({piece_, buffer.size(), bytes_.size() - at_});
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), n, buffer.begin());
        at_ += n;
        return n;
    }
    bool Datagrams() const override { return datagrams_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t piece_, at_ = 0;
    bool datagrams_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static constexpr int rates_hz[] = {1000, 8000, 8197, 11025, 48000, 384000};
    static constexpr SoundCard::PcmFormat formats[] = {SoundCard::PcmFormat::S16le, SoundCard::PcmFormat::U8,
                                                       SoundCard::PcmFormat::F32le};
    SoundCard::SourceChoice choice;
    choice.format = formats[data[0] % 3];
    choice.rate_hz = rates_hz[(data[0] / 3) % 6];
    const bool datagrams = (data[0] & 0x80) != 0;
    const std::size_t piece = 1 + data[1] * 7;
    SoundCard::StreamDevice device(
        std::make_unique<Bytes>(std::vector<std::uint8_t>(data + 2, data + size), piece, datagrams), choice, "fuzz");
    // The card's side takes what comes until the stream is over.
    std::vector<std::uint8_t> samples(512);
    while (!device.Lost()) {
        const std::size_t n = std::min(device.Waiting(), samples.size());
        if (n == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        device.Take(std::span(samples.data(), n));
    }
    return 0;
}
