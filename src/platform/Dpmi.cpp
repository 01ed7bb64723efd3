// SPDX-License-Identifier: GPL-3.0-or-later
// Conventional memory: one megabyte, handed out first fit in paragraphs
// between the end of the "DOS" area and the 640 KB line.
#include "platform/Dpmi.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace Dpmi {
namespace {

// The pool spans 0x80000 bytes, 512 KB. Only FirstFit keeps to it; a block placed by
// PlaceNextBlockAt may lie anywhere in `memory`.
constexpr std::uint32_t kPoolStart = 0x20000;
constexpr std::uint32_t kPoolEnd = 0xA0000;
constexpr std::uint32_t kParagraph_bytes = 16;

struct Block {
    std::uint16_t selector;
    std::uint32_t linear;
    std::uint32_t size_bytes;
};

// Static storage, so a pointer from SelectorPointer stays valid after its block is freed. Neither
// allocating nor freeing clears the bytes; Reset does.
std::array<std::uint8_t, kMemorySize_bytes> memory{};
std::vector<Block> blocks;  // sorted by address
// Good for one GlobalDosAlloc call, which empties it.
std::optional<std::uint32_t> next_at;

// LDT selectors with privilege 3, as a protected-mode host hands them out.
std::uint16_t SelectorOf(std::size_t index) { return static_cast<std::uint16_t>((index + 1) << 3 | 7); }

// The lowest selector not in use: 0x0F for the first block, 0x17 for the second. A freed selector
// is therefore handed out again.
std::uint16_t FreeSelector() {
    for (std::size_t index = 0;; ++index) {
        const std::uint16_t selector = SelectorOf(index);
        if (std::none_of(blocks.begin(), blocks.end(), [&](const Block& b) { return b.selector == selector; }))
            return selector;
    }
}

bool Fits(std::uint32_t linear, std::uint32_t size_bytes) {
    // Subtracting instead of adding keeps a huge size from wrapping past the check.
    if (linear > kMemorySize_bytes || size_bytes > kMemorySize_bytes - linear) return false;
    return std::none_of(blocks.begin(), blocks.end(), [&](const Block& b) {
        return linear < b.linear + b.size_bytes && b.linear < linear + size_bytes;
    });
}

// Relies on `blocks` being sorted: the first gap found is the lowest. With 0x20 bytes taken at
// 0x20000, a request for 0x40 gets 0x20020.
std::optional<std::uint32_t> FirstFit(std::uint32_t size_bytes) {
    std::uint32_t candidate = kPoolStart;
    for (const Block& b : blocks) {
        if (b.linear + b.size_bytes <= candidate) continue;
        if (b.linear >= candidate + size_bytes) break;
        // Rounded up because a placed block may start, and so end, off a paragraph boundary.
        candidate = (b.linear + b.size_bytes + kParagraph_bytes - 1) / kParagraph_bytes * kParagraph_bytes;
    }
    if (candidate + size_bytes > kPoolEnd) return std::nullopt;
    return candidate;
}

std::vector<Block>::iterator Find(std::uint16_t selector) {
    return std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) { return b.selector == selector; });
}

}  // namespace

std::uint32_t GlobalDosAlloc(std::uint32_t size_bytes) {
    // Taken before the size is checked, so a refused request uses up the placement too.
    std::optional<std::uint32_t> placed = std::exchange(next_at, std::nullopt);
    if (size_bytes == 0 || size_bytes > kMemorySize_bytes) return 0;
    const std::uint32_t rounded = (size_bytes + kParagraph_bytes - 1) / kParagraph_bytes * kParagraph_bytes;
    // A placement that does not fit fails the call; it never falls back to first fit.
    std::optional<std::uint32_t> linear = placed ? (Fits(*placed, rounded) ? placed : std::nullopt) : FirstFit(rounded);
    if (!linear) return 0;
    const Block block{FreeSelector(), *linear, rounded};
    blocks.insert(std::upper_bound(blocks.begin(), blocks.end(), block,
                                   [](const Block& a, const Block& b) { return a.linear < b.linear; }),
                  block);
    // Segment in the high word, selector in the low one: a first block at 0x20000 gives
    // 0x2000000F.
    const std::uint32_t segment = block.linear / kParagraph_bytes;
    return segment << 16 | block.selector;
}

// Returns 0 on success and the selector itself when no block has it.
std::uint16_t GlobalDosFree(std::uint16_t selector) {
    auto it = Find(selector);
    if (it == blocks.end()) return selector;
    blocks.erase(it);
    return 0;
}

std::uint32_t GetSelectorBase(std::uint16_t selector) {
    auto it = Find(selector);
    return it == blocks.end() ? 0 : it->linear;
}

std::uint8_t* SelectorPointer(std::uint16_t selector) {
    auto it = Find(selector);
    return it == blocks.end() ? nullptr : memory.data() + it->linear;
}

void PlaceNextBlockAt(std::uint32_t linear_address) { next_at = linear_address; }

std::span<std::uint8_t> Memory() { return memory; }

void Reset() {
    blocks.clear();
    next_at.reset();
    memory.fill(0);
}

}  // namespace Dpmi
