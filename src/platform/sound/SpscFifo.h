// SPDX-License-Identifier: GPL-3.0-or-later
// SpscFifo: a lock-free ring for one producer thread and one consumer
// thread. Head and tail only ever grow; their difference is the fill.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <span>

namespace SoundCard {

template <typename T, std::size_t Capacity>
class SpscFifo {
    static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    // Producer: appends what fits and drops the rest; returns how many went in.
    std::size_t Push(std::span<const T> items) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        const std::size_t head = head_.load(std::memory_order_acquire);
        const std::size_t count = std::min(items.size(), Capacity - (tail - head));
        for (std::size_t i = 0; i < count; ++i) buffer_[(tail + i) & (Capacity - 1)] = items[i];
        tail_.store(tail + count, std::memory_order_release);
        return count;
    }

    // Consumer: takes up to items.size() items; returns how many.
    std::size_t Pop(std::span<T> items) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        const std::size_t tail = tail_.load(std::memory_order_acquire);
        const std::size_t count = std::min(items.size(), tail - head);
        for (std::size_t i = 0; i < count; ++i) items[i] = buffer_[(head + i) & (Capacity - 1)];
        head_.store(head + count, std::memory_order_release);
        return count;
    }

    // Consumer: throws away up to count items; returns how many.
    std::size_t Drop(std::size_t count) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        const std::size_t tail = tail_.load(std::memory_order_acquire);
        count = std::min(count, tail - head);
        head_.store(head + count, std::memory_order_release);
        return count;
    }

    // Items waiting, as one side sees it while the other goes on.
    std::size_t Size() const { return tail_.load(std::memory_order_acquire) - head_.load(std::memory_order_acquire); }

private:
    std::array<T, Capacity> buffer_{};
    alignas(64) std::atomic<std::size_t> head_{0};  // written by the consumer
    alignas(64) std::atomic<std::size_t> tail_{0};  // written by the producer
};

}  // namespace SoundCard
