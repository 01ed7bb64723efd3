// The long-term store in a scripted run: L starts it, a few hundred passes
// later L (or the program's end) closes it, and the file read back shows
// the observation the screen showed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/LongTermFile.h"
#include "support/PngRead.h"
#include "support/ScriptedRun.h"
#include "support/Subprocess.h"
#include "support/TempDir.h"
#include "support/WaterfallColumn.h"

namespace {

using korvel_test::LongTermFile;
using korvel_test::LtdPicture;
using korvel_test::Picture;
using korvel_test::StrongestColumn;

class LongTermStoreRun : public ScriptedRun {
protected:
    LongTermStoreRun() : ScriptedRun("korvel-lts") {}
    void Run(const std::string& script, int passes) {
        const korvel_test::ProcessResult r = Play(script, {"--snapshot", "out.png", "--passes", std::to_string(passes)});
        ASSERT_FALSE(r.timed_out);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        ASSERT_TRUE(korvel_test::ReadPng((dir_.Path() / "out.png").string(), snapshot_));
        std::string reason;
        ASSERT_TRUE(korvel_test::ReadLongTermFile((dir_.Path() / "lngtrm01.ltd").string(), file_, reason)) << reason;
    }

    // The stored observation: the fading carrier in the snapshot's column in
    // every 100 stored rows, and the header's scale as on the screen.
    void ExpectTheObservation(std::size_t at_least_strips) {
        ASSERT_GE(file_.strips.size(), at_least_strips);
        const int carrier = StrongestColumn(snapshot_, 80, 250);
        const LtdPicture all = korvel_test::Stacked(file_);
        for (int y = 80; y + 100 <= all.height; y += 100)
            EXPECT_NEAR(StrongestColumn(all, y, 100), carrier, 2) << "stored rows from " << y;
        // The frequency scale under the panel does not change during a run
        // (the store's button at its left does).
        for (int y = 60; y < 80; ++y)
            for (int x = 16; x < 640; ++x) ASSERT_EQ(file_.header.At(x, y), snapshot_.At(x, y)) << x << "," << y;
    }

    Picture snapshot_;
    LongTermFile file_;
};

// Some 340 lines: the first group, the scroll, then L writes the tail.
TEST_F(LongTermStoreRun, LStartsTheStoreAndLEndsIt) {
    Run("wait 1\nkey L\nwait 170\nkey L\nwait 2\n", 400);
    // Switched off before the second group: the first group and a tail.
    EXPECT_LT(file_.strips.size(), 8u + 12u);
    ExpectTheObservation(8 + 1);
}

// The program's end with the store on writes the tail too.
TEST_F(LongTermStoreRun, TheProgramsEndClosesTheStore) {
    Run("wait 1\nkey l\n", 600);
    ExpectTheObservation(8 + 8 + 1);
}

}  // namespace
