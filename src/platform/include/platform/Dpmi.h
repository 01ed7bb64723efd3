// SPDX-License-Identifier: GPL-3.0-or-later
// Dpmi: conventional memory below 1 MB that the DMA controller can reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Dpmi {

// Allocates a block of conventional memory. Returns the real-mode segment
// in the high word and a selector (the block's handle) in the low word; 0
// when no such block is free.
std::uint32_t GlobalDosAlloc(std::uint32_t size_bytes);
// Frees a block; returns 0 on success, the selector when it was not allocated.
std::uint16_t GlobalDosFree(std::uint16_t selector);
// Linear (= physical) address of a block.
std::uint32_t GetSelectorBase(std::uint16_t selector);
// The program's pointer to the first byte of a block.
std::uint8_t* SelectorPointer(std::uint16_t selector);

// Test hook: the next block allocated lands at this linear address.
void PlaceNextBlockAt(std::uint32_t linear_address);

// Platform only. The first megabyte as the DMA controller addresses it.
constexpr std::size_t kMemorySize_bytes = 0x100000;
std::span<std::uint8_t> Memory();
// Frees every block and clears the memory (a fresh machine).
void Reset();

}  // namespace Dpmi
