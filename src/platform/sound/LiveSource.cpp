// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/LiveSource.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace SoundCard {

LiveSource::LiveSource(std::unique_ptr<CaptureDevice> device, std::string source)
    : device_(std::move(device)), source_(std::move(source)) {}

void LiveSource::Play(std::span<std::uint8_t> samples) { Serve(samples.size(), samples); }

void LiveSource::Pass(std::uint64_t count) { Serve(count, {}); }

void LiveSource::Serve(std::uint64_t count, std::span<std::uint8_t> out) {
    Watch();
    std::uint64_t done = 0;
    while (done < count) {
        std::size_t waiting = device_->Waiting();
        if (waiting > kMaxBacklog_samples) {
            // The device runs ahead of the machine clock, or the card was not
            // read for a while: the newest samples are the ones to hear.
            device_->Drop(waiting - kBacklog_samples);
            waiting = kBacklog_samples;
        }
        if (waiting >= kBacklog_samples) flowing_ = true;
        if (!flowing_ || waiting == 0) {
            // Not started yet, or run dry: silence until the backlog is full again.
            flowing_ = false;
            if (!out.empty()) std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), 128);
            break;
        }
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, waiting));
        if (out.empty()) {
            device_->Drop(part);
        } else {
            device_->Take(out.subspan(static_cast<std::size_t>(done), part));
        }
        done += part;
    }
    served_ += count;
}

void LiveSource::Watch() {
    if (device_->Waiting() > 0) {
        heard_ = true;
        quiet_from_ = served_;
        return;
    }
    if (said_lost_) return;
    if (device_->Lost()) {
        said_lost_ = true;
        std::cerr << "korvel: the capture device is lost (--source " << source_ << "); the input is flat from now on\n";
        return;
    }
    if (!said_quiet_ && static_cast<double>(served_ - quiet_from_) >= kQuiet_s * rate_hz_) {
        said_quiet_ = true;
        std::cerr << "korvel: no samples from the capture device " << (heard_ ? "for " : "in the first ") << kQuiet_s
                  << " s (--source " << source_ << "); the input is flat until they come\n";
    }
}

}  // namespace SoundCard
