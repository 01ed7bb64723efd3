// SPDX-License-Identifier: GPL-3.0-or-later
// The long-term store in a scripted run: L starts it, a few hundred passes
// later L (or the program's end) closes it, and the file read back shows
// the observation the screen showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include <string>
#include <sys/resource.h>
#include <vector>

#include "ltd2png/LongTermFile.h"
#include "platform/Graph.h"
#include "state/Varibl.h"
#include "support/PngRead.h"
#include "support/Recording.h"
#include "support/ScriptedRun.h"
#include "support/Subprocess.h"
#include "support/TempDir.h"
#include "support/WaterfallColumn.h"

namespace {

using korvel_test::Picture;
using korvel_test::StrongestColumn;
using ltd2png::LongTermFile;
using ltd2png::LtdPicture;

class LongTermStoreRun : public ScriptedRun {
protected:
    LongTermStoreRun() : ScriptedRun("korvel-lts") {}
    void Run(const std::string& script, int passes) {
        const korvel_test::ProcessResult r =
            Play(script, {"--snapshot", "out.png", "--passes", std::to_string(passes)});
        ASSERT_FALSE(r.timed_out);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        ASSERT_TRUE(korvel_test::ReadPng((dir_.Path() / "out.png").string(), snapshot_));
        std::string reason;
        ASSERT_TRUE(ltd2png::ReadLongTermFile((dir_.Path() / "lngtrm01.ltd").string(), file_, reason)) << reason;
    }

    // The stored observation: the fading carrier in the snapshot's column in
    // every 100 stored rows, and the header's scale as on the screen.
    void ExpectTheObservation(std::size_t at_least_strips) {
        ASSERT_GE(file_.strips.size(), at_least_strips);
        const int carrier = StrongestColumn(snapshot_, 80, 250);
        const LtdPicture all = ltd2png::Stacked(file_);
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

// A receiver whose tone climbs 400 -> 1400 Hz in every 50 s, over noise:
// each waterfall line has its tone a few columns right of the line before,
// so a stored line that is missing, doubled or out of order shows.
class MarkedLines : public LongTermStoreRun {
protected:
    static constexpr double kPeriod_s = 50;
    void SetUp() override {
        const int rate = 8000;
        std::mt19937 seed(7);
        std::normal_distribution<double> noise(0, 0.09);
        std::vector<double> frames;
        double phase = 0;
        for (int i = 0; i < rate * 400; ++i) {
            const double t = static_cast<double>(i) / rate;
            phase += 2 * M_PI * (400 + 1000 * std::fmod(t, kPeriod_s) / kPeriod_s) / rate;
            frames.push_back(0.25 * std::sin(phase) + noise(seed));
        }
        ASSERT_TRUE(korvel_test::WriteRecording(dir_.Path() / "marked.wav", rate, frames));
    }

    // The store as korvel-ltd2png puts it together: the tone's column in
    // every stored row that holds a waterfall line (noise across the row).
    // The start is fixed: the minute labels drawn into the waterfall then
    // fall on the same lines in every run, where they never outshine the tone.
    std::vector<int> StoredToneColumns(const std::string& script, double seconds) {
        std::ofstream(dir_.Path() / "input.txt") << script;
        const korvel_test::ProcessResult run =
            korvel_test::RunProcess(KORVEL_BINARY,
                                    {"--headless", "--clock", "sim", "--start", "2026-12-22T12:00:00", "--source",
                                     "wav:marked.wav", "--script", "input.txt", "--seconds", std::to_string(seconds)},
                                    dir_.Path());
        EXPECT_EQ(run.exit_code, 0) << run.err;
        const korvel_test::ProcessResult tool =
            korvel_test::RunProcess(KORVEL_LTD2PNG_BINARY, {"lngtrm01.ltd", "store.png"}, dir_.Path());
        EXPECT_EQ(tool.exit_code, 0) << tool.err;
        Picture all;
        EXPECT_TRUE(korvel_test::ReadPng((dir_.Path() / "store.png").string(), all));
        std::vector<int> columns;
        for (int y = 80; y < all.height; ++y) {
            int lit = 0;
            for (int x = 40; x < 590; ++x) lit += all.At(x, y) != 0;
            if (lit > 275) columns.push_back(StrongestColumn(all, y, 1));
        }
        return columns;
    }

    // Each line once and in order: the tone moves a few columns right from
    // line to line, and back to its start once every period. A command that
    // stops capture leaves a seam of two odd steps (the tone moved on
    // meanwhile, and the first line after it shows a stale half) and a few
    // lines more or less.
    static void ExpectEachLineOnceInOrder(const std::vector<int>& columns, int lines_drawn, int seams = 0) {
        EXPECT_NEAR(static_cast<int>(columns.size()), lines_drawn, 3 + 3 * seams) << "stored lines";
        std::vector<std::size_t> restarts;
        int bad_steps = 0;
        for (std::size_t i = 1; i < columns.size(); ++i) {
            const int step = columns[i] - columns[i - 1];
            if (step < -300) restarts.push_back(i);
            else if (step < 1 || step > 10) ++bad_steps;
            EXPECT_LE(bad_steps, 2 * seams) << "line " << i << " moves the tone by " << step;
        }
        ASSERT_FALSE(restarts.empty());
        for (std::size_t k = 1; k < restarts.size(); ++k)
            EXPECT_NEAR(static_cast<double>(restarts[k] - restarts[k - 1]), 2 * kPeriod_s, 1 + 3 * seams)
                << "restart " << k;
    }
};

// A clear in the middle of the store, after the first group and some
// scrolling: the lines before it are stored, the store goes on after it.
// The C key, the record switch, and the setup menu and the file browser,
// which draw over the waterfall with capture stopped.
TEST_F(MarkedLines, AClearInTheMiddleLosesNoLine) {
    struct Clear {
        const char* keys;
        int seams;
    };
    for (const Clear c : {Clear{"key c", 0}, Clear{"key R", 0},
                          Clear{"key F1\nwait 1\nclick left 539 258\nwait 1\nclick left 575 258", 1},
                          Clear{"key F3\nwait 1\nkey Esc", 1}}) {
        SCOPED_TRACE(c.keys);
        const std::vector<int> columns =
            StoredToneColumns(std::string("wait 1\nkey L\nwait 160\n") + c.keys + "\nwait 150\nkey L\nwait 2\n", 320);
        ExpectEachLineOnceInOrder(columns, 2 * (160 + 150), c.seams);
    }
}

// Switched off while scrolling, at several points of a scroll step: the
// tail starts at the first line no group holds.
TEST_F(MarkedLines, SwitchedOffWhileScrollingLosesNoLine) {
    for (const double on_s : {131.0, 233.5, 236.0, 339.0}) {
        SCOPED_TRACE(on_s);
        const std::string on = std::to_string(on_s);
        ExpectEachLineOnceInOrder(StoredToneColumns("wait 1\nkey L\nwait " + on + "\nkey L\nwait 2\n", on_s + 5),
                                  static_cast<int>(2 * on_s));
    }
}

// korvel-ltd2png on a store a run wrote, then on that store cut short and
// damaged: the fault said with where it lies, the picture ending before it.
TEST_F(LongTermStoreRun, TheReaderSaysWhereAStoreIsCutOrDamaged) {
    Run("wait 1\nkey L\nwait 10\nkey L\nwait 1\n", 40);
    const auto dir = dir_.Path();
    const std::uintmax_t whole = std::filesystem::file_size(dir / "lngtrm01.ltd");
    ASSERT_EQ(whole, 51200u + 11 * 16000u);
    std::filesystem::copy_file(dir / "lngtrm01.ltd", dir / "cut.ltd");
    std::filesystem::resize_file(dir / "cut.ltd", whole - 5000);
    std::filesystem::copy_file(dir / "lngtrm01.ltd", dir / "bad.ltd");
    {
        std::fstream f(dir / "bad.ltd", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(51200 + 3 * 16000);
        f.put('\x10');  // the fourth strip's image is no longer 640 wide
    }
    struct Case {
        const char* file;
        int exit_code;
        const char* said;
        int height;  // of the picture, 0 for none
    };
    for (const Case c :
         {Case{"lngtrm01.ltd", 0, "", 80 + 11 * 25},
          Case{"cut.ltd", 1, "cut.ltd: cut short: the last 11000 bytes are part of a record", 80 + 10 * 25},
          Case{"bad.ltd", 1, "bad.ltd: damaged: strip record 4 (at byte 99200)", 80 + 3 * 25},
          Case{"missing.ltd", 1, "missing.ltd: cannot open it", 0}}) {
        SCOPED_TRACE(c.file);
        const std::string out = std::string(c.file) + ".png";
        const korvel_test::ProcessResult r = korvel_test::RunProcess(KORVEL_LTD2PNG_BINARY, {c.file, out}, dir);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        Picture picture;
        EXPECT_EQ(korvel_test::ReadPng((dir / out).string(), picture), c.height > 0);
        if (c.height > 0) {
            EXPECT_EQ(picture.height, c.height);
        }
    }
    EXPECT_EQ(korvel_test::RunProcess(KORVEL_LTD2PNG_BINARY, {"lngtrm01.ltd"}, dir).exit_code, 2);
    EXPECT_EQ(korvel_test::RunProcess(KORVEL_LTD2PNG_BINARY, {"--colour", "a", "b"}, dir).exit_code, 2);
}

// A disk that fills in the middle of a run (a file-size limit stands in for
// it): the program runs to its orderly end, the store is whole to its last
// record, and standard error names the file once.
TEST_F(LongTermStoreRun, AFullDiskSwitchesTheStoreOffAndTheRunGoesOn) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = 51200 + 12 * 16000 + 7000;  // the 13th record does not fit
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const korvel_test::ProcessResult r =
        Play("wait 1\nkey L\nwait 3\nsnapshot on.png\n", {"--snapshot", "out.png", "--passes", "700"});
    setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string said = "korvel: cannot write \"" + (dir_.Path() / "lngtrm01.ltd").string() + "\": File too large";
    EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(said), r.err.rfind(said)) << "said once";
    EXPECT_EQ(std::filesystem::file_size(dir_.Path() / "lngtrm01.ltd"), 51200u + 12 * 16000u);
    LongTermFile file;
    std::string reason;
    EXPECT_TRUE(ltd2png::ReadLongTermFile((dir_.Path() / "lngtrm01.ltd").string(), file, reason)) << reason;
    EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "CONFIG.KVL")) << "the orderly end saves the settings";
    const auto lit = [this](const char* shot) {
        const std::vector<int> label = korvel_test::Region(Shot(shot), 1, 65, 14, 74);
        return std::count(label.begin(), label.end(), Graph::LightGreen);
    };
    EXPECT_GT(lit("on.png"), 0);
    EXPECT_EQ(lit("out.png"), 0) << "the LT label shows off";
}

}  // namespace
