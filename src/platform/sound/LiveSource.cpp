// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/LiveSource.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <utility>

#include "platform/sound/SourceChoice.h"

namespace SoundCard {
namespace {

std::string DeviceText(const std::string& source) {
    const auto choice = ParseSource(source);
    if (choice && choice->kind != SourceChoice::Kind::Live) return "the stream";
    if (!choice || choice->name.empty()) return "the default capture device";
    return "capture device \"" + choice->name + "\"";
}

}  // namespace

LiveSource::LiveSource(std::unique_ptr<CaptureDevice> device, std::string source)
    : device_(std::move(device)),
      reopen_(device_->Reopener()),
      source_(std::move(source)),
      which_(DeviceText(source_)) {}

void LiveSource::Play(std::span<std::uint8_t> samples) { Serve(samples.size(), samples); }

void LiveSource::Pass(std::uint64_t count) { Serve(count, {}); }

void LiveSource::Serve(std::uint64_t count, std::span<std::uint8_t> out) {
    Watch();
    std::uint64_t done = 0;
    while (device_ && done < count) {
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
    if (!out.empty()) std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), 128);
    served_ += count;
}

void LiveSource::Watch() {
    if (!device_) {
        Reopen();
        return;
    }
    // Before the samples: a disconnected device may go on delivering silence.
    if (device_->Lost()) {
        Lose(reopen_ ? "the host stopped it" : "the stream ended");
        return;
    }
    if (device_->Waiting() > 0) {
        heard_ = true;
        quiet_from_ = served_;
        said_lost_ = false;
        return;
    }
    if (!Past(quiet_from_, kQuiet_s)) return;
    if (heard_) {
        Lose("no samples for " + std::to_string(static_cast<int>(kQuiet_s)) + " s");
    } else if (!said_quiet_) {
        // Never heard: a device slow to start gets all the time it needs.
        said_quiet_ = true;
        std::cerr << "korvel: no samples from the capture device in the first " << kQuiet_s << " s (--source "
                  << source_ << "); the input is flat until they come\n";
    }
}

void LiveSource::Lose(const std::string& why) {
    if (!reopen_) {
        // A stream cannot be opened anew: it is kept and heard again when its
        // samples come. Said once for each time it falls silent.
        if (!said_lost_)
            std::cerr << "korvel: " << which_ << " is lost (" << why << "; --source " << source_
                      << "); the input is flat until its samples come again\n";
        said_lost_ = true;
        quiet_from_ = served_;
        return;
    }
    std::cerr << "korvel: " << which_ << " is lost (" << why << "; --source " << source_
              << "); the input is flat while it is opened again every " << kRetry_s << " s\n";
    StartAttempt(std::move(device_));
}

void LiveSource::StartAttempt(std::unique_ptr<CaptureDevice> old) {
    // Closing may wait for the device's own thread, opening for the audio
    // server: neither holds up the run loop.
    reopening_ = std::async(std::launch::async, [old = std::move(old), open = reopen_]() mutable {
        old.reset();
        return open();
    });
}

void LiveSource::Reopen() {
    if (reopening_.valid()) {
        if (reopening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        device_ = reopening_.get();
        if (device_) {
            std::cerr << "korvel: " << which_ << " is back (--source " << source_ << "); capture resumes\n";
            // Counted as heard: a reopened device that stays quiet is lost again.
            heard_ = true;
            quiet_from_ = served_;
            flowing_ = false;
            return;
        }
        retry_from_ = served_;
    }
    if (Past(retry_from_, kRetry_s)) StartAttempt(nullptr);
}

}  // namespace SoundCard
