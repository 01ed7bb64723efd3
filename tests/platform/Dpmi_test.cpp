// SPDX-License-Identifier: GPL-3.0-or-later
// Conventional memory: where blocks land, and their handles.
#include <gtest/gtest.h>

#include "platform/Dpmi.h"

namespace {

// Allocates blocks in simulated conventional memory and checks their addresses, handles and
// failures. Alloc splits the 32-bit result into the segment in the high word and the selector in
// the low word; a result of 0 means failure. Reset before each test empties the memory, so the
// first block lands at 0x20000.
struct Block {
    std::uint16_t segment, selector;
};

Block Alloc(std::uint32_t size_bytes) {
    const std::uint32_t result = Dpmi::GlobalDosAlloc(size_bytes);
    return {static_cast<std::uint16_t>(result >> 16), static_cast<std::uint16_t>(result)};
}

class DpmiTest : public ::testing::Test {
protected:
    void SetUp() override { Dpmi::Reset(); }
};

TEST_F(DpmiTest, BlocksLandFirstFitInParagraphs) {
    const Block a = Alloc(16384);
    const Block b = Alloc(100);
    // The 100 bytes before it take seven paragraphs of 16, 0x70 bytes, so this block starts at
    // 0x24070.
    const Block c = Alloc(5);
    EXPECT_EQ(Dpmi::GetSelectorBase(a.selector), 0x20000u);
    EXPECT_EQ(a.segment, 0x2000);
    EXPECT_EQ(Dpmi::GetSelectorBase(b.selector), 0x24000u);
    EXPECT_EQ(Dpmi::GetSelectorBase(c.selector), 0x24070u);
    EXPECT_EQ(c.segment * 16u, Dpmi::GetSelectorBase(c.selector));
    EXPECT_NE(a.selector, 0);
    EXPECT_NE(a.selector, b.selector);
    EXPECT_NE(b.selector, c.selector);
    // A freed block leaves a hole the next small block fills.
    EXPECT_EQ(Dpmi::GlobalDosFree(b.selector), 0);
    const Block d = Alloc(64);
    EXPECT_EQ(Dpmi::GetSelectorBase(d.selector), 0x24000u);
    // The hole had 0x70 bytes and d took 0x40. The 0x30 left are too few for another 0x40, so e
    // goes behind c, at 0x24080.
    const Block e = Alloc(64);
    EXPECT_EQ(Dpmi::GetSelectorBase(e.selector), 0x24080u);
}

TEST_F(DpmiTest, FreeingAnUnknownBlockReturnsItsSelector) {
    const Block a = Alloc(32);
    EXPECT_EQ(Dpmi::GlobalDosFree(a.selector), 0);
    // Success is 0, so getting the selector back means that nothing was freed, here because the
    // block is already gone.
    EXPECT_EQ(Dpmi::GlobalDosFree(a.selector), a.selector);
    EXPECT_EQ(Dpmi::GlobalDosFree(0x1234), 0x1234);
    EXPECT_EQ(Dpmi::SelectorPointer(a.selector), nullptr);
}

TEST_F(DpmiTest, TooLargeOrEmptyRequestsFail) {
    EXPECT_EQ(Dpmi::GlobalDosAlloc(0), 0u);
    EXPECT_EQ(Dpmi::GlobalDosAlloc(600 * 1024), 0u) << "only the memory up to 640 KB is handed out";
    // Exactly the whole range, 512 KB from 0x20000 up to 0xA0000, so not even one paragraph is
    // left afterwards.
    const Block most = Alloc(0xA0000 - 0x20000);
    EXPECT_NE(most.selector, 0);
    EXPECT_EQ(Dpmi::GlobalDosAlloc(16), 0u);
}

TEST_F(DpmiTest, PlacedBlockLandsThereOnceAndNeverOverlaps) {
    Dpmi::PlaceNextBlockAt(0x2E000);
    const Block placed = Alloc(16384);
    EXPECT_EQ(Dpmi::GetSelectorBase(placed.selector), 0x2E000u);
    EXPECT_EQ(placed.segment, 0x2E00);
    // The hook holds for one block; first fit goes around the placed one.
    EXPECT_EQ(Dpmi::GetSelectorBase(Alloc(0xE000).selector), 0x20000u);
    // The 0xE000 bytes filled the gap up to 0x2E000 exactly, so the next free paragraph is where
    // the placed block ends, 0x2E000 + 0x4000.
    EXPECT_EQ(Dpmi::GetSelectorBase(Alloc(16).selector), 0x32000u);
    // A placement that cannot be met fails; the block is not moved to free memory elsewhere.
    Dpmi::PlaceNextBlockAt(0x2F000);
    EXPECT_EQ(Dpmi::GlobalDosAlloc(16), 0u) << "over the placed block";
    Dpmi::PlaceNextBlockAt(0xFC000);
    EXPECT_EQ(Dpmi::GlobalDosAlloc(0x8000), 0u) << "past the first megabyte";
    // 0xF8000 + 0x8000 ends exactly at 0x100000, which is still allowed. A placed block may lie
    // above the 640 KB that bound ordinary requests.
    Dpmi::PlaceNextBlockAt(0xF8000);
    EXPECT_EQ(Dpmi::GetSelectorBase(Alloc(0x8000).selector), 0xF8000u);
}

TEST_F(DpmiTest, ThePointerIsTheMemoryTheControllerWrites) {
    const Block a = Alloc(256);
    const Block b = Alloc(256);
    std::uint8_t* p = Dpmi::SelectorPointer(b.selector);
    ASSERT_EQ(p, Dpmi::Memory().data() + Dpmi::GetSelectorBase(b.selector));
    Dpmi::Memory()[Dpmi::GetSelectorBase(b.selector) + 7] = 0x5A;
    EXPECT_EQ(p[7], 0x5A);
    // Neighbouring blocks are neighbours in the host's memory too, so one pointer can run on from
    // a into b.
    EXPECT_EQ(Dpmi::SelectorPointer(a.selector) + 256, p);
}

}  // namespace
