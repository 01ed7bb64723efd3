// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/ClockedSource.h"

namespace SoundCard {

void ClockedSource::SetPeriod(std::uint32_t period_us, std::int64_t now_us) {
    if (!started_) {
        anchor_us_ = now_us;
        started_ = true;
    } else {
        // The samples taken keep their times; the next one is due one new
        // period after the last of them.
        anchor_us_ += static_cast<std::int64_t>(taken_ * period_us_);
    }
    taken_ = 0;
    period_us_ = period_us;
    RateChanged(1e6 / period_us);
}

std::uint64_t ClockedSource::Ready(std::int64_t now_us) {
    if (!started_ || now_us < anchor_us_) return 0;
    const std::uint64_t due = static_cast<std::uint64_t>(now_us - anchor_us_) / period_us_;
    return due > taken_ ? due - taken_ : 0;
}

void ClockedSource::Read(std::span<std::uint8_t> samples) {
    taken_ += samples.size();
    Play(samples);
}

void ClockedSource::Skip(std::uint64_t count) {
    taken_ += count;
    Pass(count);
}

}  // namespace SoundCard
