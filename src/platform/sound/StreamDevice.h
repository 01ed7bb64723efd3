// SPDX-License-Identifier: GPL-3.0-or-later
// StreamDevice: raw PCM from a stream (udp:, pcm:-, a named pipe) as a
// capture device: a thread of its own receives it, decodes it to mono,
// resamples it to the card's live rate (Resampler.h) and hands it over
// through a lock-free FIFO, so the run loop never waits on the stream. The
// live source plays it: silence until the first samples, a stall or the
// end said once. What cannot be used is counted and said: a datagram that
// is no whole number of samples (its rest left out), a value that is not a
// number (played as silence), samples dropped when the stream comes faster
// than real time. A pipe is read only as fast as it is played, so nothing
// of it is lost; datagrams cannot wait.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/CaptureDevice.h"
#include "platform/sound/PcmInput.h"
#include "platform/sound/Resampler.h"
#include "platform/sound/SourceChoice.h"
#include "platform/sound/SpscFifo.h"

namespace SoundCard {

class StreamDevice final : public CaptureDevice {
public:
    // `source` is the --source text, for the messages.
    StreamDevice(std::unique_ptr<PcmInput> input, const SourceChoice& choice, std::string source);
    ~StreamDevice() override;

    std::size_t Waiting() override { return fifo_.Size(); }
    void Take(std::span<std::uint8_t> samples) override { fifo_.Pop(samples); }
    void Drop(std::size_t count) override { fifo_.Drop(count); }
    bool Lost() override { return ended_.load() && fifo_.Size() == 0; }
    // A stream is not opened anew: its sender comes back by itself, or not.
    Opener Reopener() const override { return {}; }

    // Half a second at the live rate: room for the live source's backlog
    // (LiveSource::kBacklog_samples) and the stream's bursts.
    static constexpr std::size_t kFifo_samples = 4096;

private:
    void Run(std::stop_token stop);
    // Decodes received bytes (with any carried over) into frames.
    void Decode(std::span<const std::uint8_t> bytes);
    // Resamples the frames there are into card samples and hands them over.
    void Resample();
    void Say(const std::string& what);

    std::unique_ptr<PcmInput> input_;
    PcmFormat format_;
    double rate_hz_;
    std::string source_;
    Resampler resampler_;
    SpscFifo<std::uint8_t, kFifo_samples> fifo_;
    std::atomic<bool> ended_{false};

    // The stream thread's own: frames from frame_base_ on, the next output
    // sample, the bytes of a sample cut between two reads.
    std::deque<float> frames_;
    std::int64_t frame_base_ = 0;
    std::uint64_t output_index_ = 0;
    std::vector<std::uint8_t> carry_;
    std::uint64_t bad_datagrams_ = 0, not_numbers_ = 0, dropped_ = 0;  // dropped: faster than real time
    bool said_bad_ = false, said_fast_ = false;

    std::jthread thread_;
};

}  // namespace SoundCard
