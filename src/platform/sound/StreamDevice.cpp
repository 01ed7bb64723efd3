// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/StreamDevice.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <utility>

namespace SoundCard {
namespace {

constexpr int kWait_ms = 50;
// A pipe is read again once the FIFO has this much room.
constexpr std::size_t kRoom_samples = 1024;

std::size_t SampleBytes(PcmFormat format) {
    switch (format) {
    case PcmFormat::U8: return 1;
    case PcmFormat::F32le: return 4;
    case PcmFormat::S16le: break;
    }
    return 2;
}

}  // namespace

StreamDevice::StreamDevice(std::unique_ptr<PcmInput> input, const SourceChoice& choice, std::string source)
    : input_(std::move(input)), format_(choice.format), rate_hz_(choice.rate_hz), source_(std::move(source)) {
    resampler_.SetRates(rate_hz_, kLiveRate_hz);
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

StreamDevice::~StreamDevice() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
    std::string counted;
    const auto add = [&](std::uint64_t n, const char* what) {
        if (n > 0) counted += (counted.empty() ? "" : ", ") + std::to_string(n) + " " + what;
    };
    add(bad_datagrams_, "datagrams not a whole number of samples");
    add(not_numbers_, "values not a number");
    add(dropped_, "samples dropped (faster than real time)");
    if (!counted.empty()) Say(source_ + ": " + counted);
}

void StreamDevice::Say(const std::string& what) {
    // One write, so that a line from this thread stays whole.
    std::cerr << ("korvel: " + what + "\n") << std::flush;
}

void StreamDevice::Run(std::stop_token stop) {
    std::array<std::uint8_t, 65536> buffer{};
    const std::size_t sample_bytes = SampleBytes(format_);
    // A datagram is taken whole; a pipe's read gives no more than the FIFO's room.
    const std::size_t read_bytes =
        input_->Datagrams()
            ? buffer.size()
            : std::max<std::size_t>(1, static_cast<std::size_t>(kRoom_samples * rate_hz_ / kLiveRate_hz)) *
                  sample_bytes;
    while (!stop.stop_requested()) {
        // A pipe waits while the card has enough: the writer is held back.
        if (!input_->Datagrams() && fifo_.Size() + kRoom_samples > kFifo_samples) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        bool ended = false;
        std::size_t got = input_->Receive(std::span(buffer.data(), read_bytes), kWait_ms, ended);
        if (ended) break;
        if (got == 0) continue;
        if (input_->Datagrams() && got % sample_bytes != 0) {
            ++bad_datagrams_;
            if (!said_bad_) {
                said_bad_ = true;
                Say(source_ + ": a datagram of " + std::to_string(got) + " bytes is not a whole number of " +
                    std::to_string(sample_bytes * 8) + "-bit samples; its last bytes are left out (counted)");
            }
            got -= got % sample_bytes;
        }
        Decode(std::span<const std::uint8_t>(buffer.data(), got));
        Resample();
    }
    if (!carry_.empty()) Say(source_ + ": the stream ended inside a sample; its last bytes are left out");
    ended_ = true;
}

void StreamDevice::Decode(std::span<const std::uint8_t> bytes) {
    const std::size_t sample_bytes = SampleBytes(format_);
    carry_.insert(carry_.end(), bytes.begin(), bytes.end());
    const std::size_t whole = carry_.size() / sample_bytes * sample_bytes;
    for (std::size_t at = 0; at < whole; at += sample_bytes) {
        const std::uint8_t* b = carry_.data() + at;
        float value = 0;
        switch (format_) {
        case PcmFormat::U8: value = (b[0] - 128) / 128.0f; break;
        case PcmFormat::S16le: value = static_cast<std::int16_t>(b[0] | b[1] << 8) / 32768.0f; break;
        case PcmFormat::F32le: {
            const std::uint32_t bits = b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value)) {
                ++not_numbers_;
                value = 0;
            }
            break;
        }
        }
        frames_.push_back(value);
    }
    carry_.erase(carry_.begin(), carry_.begin() + static_cast<std::ptrdiff_t>(whole));
}

void StreamDevice::Resample() {
    const double step = rate_hz_ / kLiveRate_hz;
    const std::int64_t reach = resampler_.Reach();
    const auto frame = [this](std::int64_t i) {
        const std::int64_t offset = i - frame_base_;
        return offset >= 0 && offset < static_cast<std::int64_t>(frames_.size())
                   ? frames_[static_cast<std::size_t>(offset)]
                   : 0.0f;
    };
    std::vector<std::uint8_t> out;
    for (;;) {
        const double position = static_cast<double>(output_index_) * step;
        const auto whole = static_cast<std::int64_t>(position);
        if (whole + reach >= frame_base_ + static_cast<std::int64_t>(frames_.size())) break;
        const double value = resampler_.At(position, frame);
        out.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(128 + 128 * value, 0.0, 255.0))));
        ++output_index_;
    }
    // Frames no later sample reaches are let go.
    const std::int64_t keep_from = static_cast<std::int64_t>(static_cast<double>(output_index_) * step) - reach;
    while (frame_base_ < keep_from && !frames_.empty()) {
        frames_.pop_front();
        ++frame_base_;
    }
    const std::size_t taken = fifo_.Push(out);
    if (taken == out.size()) return;
    // Datagrams faster than the card plays them: the newest go.
    dropped_ += out.size() - taken;
    if (!said_fast_) {
        said_fast_ = true;
        Say(source_ + ": the stream comes faster than real time; samples are dropped (counted)");
    }
}

}  // namespace SoundCard
