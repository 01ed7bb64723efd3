// SPDX-License-Identifier: GPL-3.0-or-later
// Rtl: heap blocks. The machine's heap is counted so that MaxAvail answers
// as the original's did and running out is run-time error 203.
#include <new>

#include "platform/Rtl.h"

namespace Rtl {
namespace {

// Charges the bytes of heap blocks to one shared counter: Take adds a block's size once its vector
// exists, and Give subtracts it when the block is freed, overwritten or destroyed. Moves hand the
// charge over with the bytes.
std::size_t heap_size_bytes = DefaultHeapSize;
std::size_t heap_used_bytes = 0;

std::vector<std::uint8_t> Take(std::size_t size_bytes) {
    // The used count is clamped because SetHeapLimit can set a limit below what is already taken,
    // and the unsigned subtraction would then wrap to a huge free size.
    if (size_bytes > MaxHeapBlock || size_bytes > heap_size_bytes - std::min(heap_used_bytes, heap_size_bytes))
        RunError(HeapOverflow);
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(size_bytes);
    } catch (const std::bad_alloc&) {
        RunError(HeapOverflow);
    }
    heap_used_bytes += size_bytes;
    return bytes;
}

void Give(std::vector<std::uint8_t>& bytes) {
    heap_used_bytes -= std::min(heap_used_bytes, bytes.size());
    // Once emptied, the vector makes a second Give subtract 0, so the destructor can follow Free.
    bytes.clear();
    bytes.shrink_to_fit();
}

}  // namespace

HeapBlock::HeapBlock(std::size_t size_bytes) : bytes_(Take(size_bytes)) {}

HeapBlock::~HeapBlock() { Give(bytes_); }

HeapBlock::HeapBlock(const HeapBlock& other) : bytes_(Take(other.size())) {
    std::copy(other.bytes_.begin(), other.bytes_.end(), bytes_.begin());
}

HeapBlock& HeapBlock::operator=(const HeapBlock& other) {
    if (this != &other) {
        // Taken before the old block is given back, so both count for a moment: assigning 40000
        // bytes over 40000 needs another 40000 free.
        std::vector<std::uint8_t> bytes = Take(other.size());
        std::copy(other.bytes_.begin(), other.bytes_.end(), bytes.begin());
        Give(bytes_);
        bytes_ = std::move(bytes);
    }
    return *this;
}

HeapBlock::HeapBlock(HeapBlock&& other) noexcept : bytes_(std::move(other.bytes_)) { other.bytes_.clear(); }

HeapBlock& HeapBlock::operator=(HeapBlock&& other) noexcept {
    if (this != &other) {
        Give(bytes_);
        bytes_ = std::move(other.bytes_);
        other.bytes_.clear();
    }
    return *this;
}

void HeapBlock::Free() { Give(bytes_); }

std::int32_t MaxAvail() {
    std::size_t free_bytes = heap_size_bytes - std::min(heap_used_bytes, heap_size_bytes);
    return static_cast<std::int32_t>(std::min<std::size_t>(free_bytes, 0x7FFFFFFF));
}

void SetHeapLimit(std::size_t size_bytes) { heap_size_bytes = size_bytes == 0 ? DefaultHeapSize : size_bytes; }

}  // namespace Rtl
