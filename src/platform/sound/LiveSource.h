// SPDX-License-Identifier: GPL-3.0-or-later
// LiveSource: a capture device of the host behind the card. The card runs on
// the machine clock as with any source and hears silence until the device's
// first samples arrive; after that it hears them a quarter second late,
// which absorbs the device's bursts. The two clocks drift apart: the backlog
// stays within bounds by dropping the oldest samples or, when it runs dry,
// by a quarter second of silence while it fills again. A device that is lost
// (the host says so, or it stops delivering) is closed and opened again
// every few seconds, off the run loop, while the card hears silence.
#pragma once

#include <future>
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
    // Nothing from the device for this long is said on standard error; from
    // a device that delivered before, it counts as lost.
    static constexpr double kQuiet_s = 3;
    // A lost device is opened again this often.
    static constexpr double kRetry_s = 3;

    bool Lost() const override { return !device_; }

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
    void Lose(const std::string& why);
    // While lost: takes a finished attempt, or starts one when it is due.
    void Reopen();
    // Closes `old` (if any) and opens the device anew, on a thread of its own.
    void StartAttempt(std::unique_ptr<CaptureDevice> old);
    bool Past(std::uint64_t since, double seconds) const {
        return static_cast<double>(served_ - since) >= seconds * rate_hz_;
    }

    std::unique_ptr<CaptureDevice> device_;  // null while lost
    CaptureDevice::Opener reopen_;
    std::string source_;
    std::string which_;  // the device, as the messages name it
    double rate_hz_ = kLiveRate_hz;
    bool flowing_ = false;          // the backlog was full enough to play from
    bool heard_ = false;            // the device ever delivered
    std::uint64_t served_ = 0;      // samples served, the card's time
    std::uint64_t quiet_from_ = 0;  // served_ when the device last had samples
    std::uint64_t retry_from_ = 0;  // served_ when the last attempt failed
    bool said_quiet_ = false;
    bool said_lost_ = false;  // a stream's silence said, until it delivers again
    // Declared last: waits for an attempt still running before the rest goes.
    std::future<std::unique_ptr<CaptureDevice>> reopening_;
};

}  // namespace SoundCard
