// SPDX-License-Identifier: GPL-3.0-or-later
// LiveSource: a capture device of the host behind the card. The card runs on
// the machine clock as with any source and hears silence until the device's
// first samples arrive; after that it hears them a quarter second late,
// which absorbs the device's bursts. The two clocks drift apart: the backlog
// stays within bounds by dropping the oldest samples or, when it runs dry,
// by a quarter second of silence while it fills again.
#pragma once

#include <memory>
#include <string>

#include "platform/sound/CaptureDevice.h"
#include "platform/sound/ClockedSource.h"

namespace SoundCard {

class LiveSource final : public ClockedSource {
public:
    // `source` is the --source text, for the messages.
    LiveSource(std::unique_ptr<CaptureDevice> device, std::string source);

    // The backlog the card plays from, and the most it may grow to.
    static constexpr std::size_t kBacklog_samples = 2048;
    static constexpr std::size_t kMaxBacklog_samples = 8192;
    // Nothing from the device for this long is said on standard error.
    static constexpr double kQuiet_s = 3;

protected:
    // The device keeps the rate it was opened at: another card rate only
    // moves the backlog towards its bounds.
    void RateChanged(double rate_hz) override { rate_hz_ = rate_hz; }
    void Play(std::span<std::uint8_t> samples) override;
    void Pass(std::uint64_t count) override;

private:
    // Serves `count` samples into `out`, or throws them away when it is empty.
    void Serve(std::uint64_t count, std::span<std::uint8_t> out);
    void Watch();

    std::unique_ptr<CaptureDevice> device_;
    std::string source_;
    double rate_hz_ = kLiveRate_hz;
    bool flowing_ = false;          // the backlog was full enough to play from
    bool heard_ = false;            // the device ever delivered
    std::uint64_t served_ = 0;      // samples served, the card's time
    std::uint64_t quiet_from_ = 0;  // served_ when the device last had samples
    bool said_quiet_ = false, said_lost_ = false;
};

}  // namespace SoundCard
