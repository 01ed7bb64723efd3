// SPDX-License-Identifier: GPL-3.0-or-later
// The file browser: its columns, the keys and clicks of the selection, the
// double-click window, playback and its ways out, damaged recordings, and
// the run screen after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/FFTUn.h"
#include "media/SoundRec.h"
#include "media/WAVGIF.h"
#include "media/dgif.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "platform/machine/ToneLog.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"
#include "support/ExportedWav.h"
#include "support/GifOracle.h"
#include "support/ProgramState.h"

namespace {

namespace fs = std::filesystem;

using korvel_test::ExportedWav;

class Browser : public ProgramTest {
protected:
    void Write(const std::string& name, const std::string& bytes = "GIF87a") {
        std::ofstream(Dir() / name, std::ios::binary) << bytes;
    }
    void Pictures(int n) {
        for (int i = 0; i < n; ++i) Write("p" + std::to_string(100 + i) + ".gif");
    }
    void Recordings(int n, std::uint32_t blocks = 1) {
        for (int i = 0; i < n; ++i)
            Write("r" + std::to_string(100 + i) + ".WAV", ExportedWav(blocks * 4096, blocks * 4096));
    }
    // The lists drawn, as WorkWavGif shows them before the selection.
    void ShowLists() {
        WAVGIF::SetVariables();
        WAVGIF::ReadGIFfile();
        WAVGIF::ReadWAVfile();
    }
    // Ink of the list's name colour in an entry's cell.
    static bool NameInk(int left, int line, int colour) {
        const int top = 55 + 10 * line;
        for (int y = top; y <= top + 6; ++y)
            for (int x = left + 4; x <= left + 50; ++x)
                if (korvel_test::PixelOnPage(0, x, y) == colour) return true;
        return false;
    }
    static std::vector<ToneLog::Entry> Beeps() {
        std::vector<ToneLog::Entry> beeps;
        for (const ToneLog::Entry& e : ToneLog::Entries())
            if (e.hz == 700) beeps.push_back(e);
        return beeps;
    }
};

TEST_F(Browser, TwentyNinePicturesFillColumnOneThenTwo) {
    RunStarted([&] {
        Pictures(29);
        ShowLists();
        EXPECT_EQ(WAVGIF::GIFRecNr, 29);
        EXPECT_EQ(WAVGIF::WAVRecNr, 0);
        EXPECT_EQ(WAVGIF::GIFarray[29], "p128");
        EXPECT_TRUE(NameInk(70, 28, Graph::Blue)) << "p127 at the foot of column 1";
        EXPECT_TRUE(NameInk(188, 1, Graph::Blue)) << "p128 at the top of column 2";
        EXPECT_FALSE(NameInk(188, 2, Graph::Blue));
    });
}

// Host names that differ only in case are two entries, and each opens its
// own file under the name the browser shows (the viewer adds ".GIF").
TEST_F(Browser, NamesDifferingInCaseOpenTheirOwnFiles) {
    RunStarted([&] {
        Write("dup.gif", "GIF87a lower");
        Write("DUP.GIF", "GIF87a upper");
        Write("Dup.Gif", "GIF87a mixed");
        ShowLists();
        ASSERT_EQ(WAVGIF::GIFRecNr, 3);
        std::set<std::string> contents, names;
        for (std::int16_t line = 1; line <= 3; ++line) {
            const std::string name = WAVGIF::NameAt(1, line).str();
            names.insert(name);
            Rtl::TextFile f;
            Rtl::Assign(f, name + ".GIF");
            Rtl::Reset(f);
            std::string text;
            Rtl::ReadLn(f, text);
            Rtl::Close(f);
            contents.insert(text);
        }
        EXPECT_EQ(names.size(), 3u);
        EXPECT_EQ(contents, (std::set<std::string>{"GIF87a lower", "GIF87a upper", "GIF87a mixed"}));
    });
}

TEST_F(Browser, FiftySixOfEachAtMost) {
    RunStarted([&] {
        Pictures(60);
        ShowLists();
        EXPECT_EQ(WAVGIF::GIFRecNr, 56);
        EXPECT_EQ(WAVGIF::GIFarray[56], "p155");
    });
}

// Keys from the first highlight; the highlight ends at (column, line).
struct KeyCase {
    const char* name;
    int pictures, recordings;
    std::vector<const char*> keys;  // Enter is added
    int col, line;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class SelectionKeys : public Browser, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SelectionKeys, MoveTheHighlight) {
    const KeyCase& c = GetParam();
    RunStarted([&] {
        Pictures(c.pictures);
        Recordings(c.recordings);
        ShowLists();
        for (const char* k : c.keys) Key(k);
        Key("Enter");
        WAVGIF::SelectFile();
        EXPECT_EQ(WAVGIF::ch, 13);
        EXPECT_FALSE(WAVGIF::abort);
        EXPECT_EQ(WAVGIF::ColNr, c.col);
        EXPECT_EQ(WAVGIF::LineNr, c.line);
        // The highlight: a red bar with a white name; the entry left behind is plain again.
        const int x = WAVGIF::BarX, top = WAVGIF::curVpos;
        EXPECT_EQ(korvel_test::PixelOnPage(0, x + 52, top + 7), Graph::Red);
        EXPECT_TRUE(NameInk(x, WAVGIF::LineNr, Graph::White));
        int red_bars = 0;
        for (int col_x : {70, 188, 395, 503})
            for (int line = 1; line <= 28; ++line)
                red_bars += korvel_test::PixelOnPage(0, col_x + 52, 55 + 10 * line + 7) == Graph::Red;
        EXPECT_EQ(red_bars, 1);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionKeys,
    ::testing::Values(KeyCase{"ThreeRecordingsStartInColumnThree", 0, 3, {}, 3, 1},
                      KeyCase{"TabCyclesOneTwoThreeOne", 0, 3, {"Tab", "Tab", "Tab"}, 3, 1},
                      KeyCase{"TabToTheLast", 0, 3, {"Tab", "Tab"}, 3, 3},
                      KeyCase{"ShiftTabWrapsToTheLastEntry", 0, 3, {"Shift-Tab"}, 3, 3},
                      KeyCase{"RightFromOneToTwoWithMoreThan28", 29, 0, {"Right"}, 2, 1},
                      KeyCase{"RightFromTwoGoesNowhereWithoutRecordings", 29, 0, {"Right", "Right"}, 2, 1},
                      KeyCase{"RightSkipsAnEmptyColumnTwo", 5, 3, {"Tab", "Right"}, 3, 1},
                      KeyCase{"RightToFourWithMoreThan28Recordings", 0, 30, {"Right", "Tab"}, 4, 2},
                      KeyCase{"LeftFromThreeToTwo", 29, 2, {"Right", "Right", "Left"}, 2, 1},
                      KeyCase{"LeftFromThreeToOneWithFewPictures", 2, 2, {"Right", "Left", "Tab"}, 1, 2},
                      KeyCase{"LeftFromFourToThree", 0, 29, {"Right", "Left"}, 3, 1},
                      KeyCase{"TabInASecondColumnCyclesItsEntries", 30, 0, {"Right", "Tab", "Tab"}, 2, 1},
                      KeyCase{"PanelKeysLeaveTheListDrawable", 0, 3, {"F7", "F6", "a", "Tab"}, 3, 2},
                      KeyCase{"TabReachesTheTwentyEighthRow", 30, 0, std::vector<const char*>(27, "Tab"), 1, 28},
                      KeyCase{"TabAfterTheTwentyEighthRowWraps", 30, 0, std::vector<const char*>(28, "Tab"), 1, 1},
                      KeyCase{"ShiftTabFromTheFirstRowOfAFullColumn", 30, 0, {"Shift-Tab"}, 1, 28}),
    [](const auto& info) { return std::string(info.param.name); });

// Clicks in the list, with Esc to end the selection when they do not.
struct ClickCase {
    const char* name;
    int pictures;
    const char* script;
    bool opened;  // the selection ended with carriage return
    int col, line;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class SelectionClicks : public Browser, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(SelectionClicks, SelectOrOpen) {
    const ClickCase& c = GetParam();
    RunStarted([&] {
        Pictures(c.pictures);
        Recordings(2);
        ShowLists();
        PlayScript(std::string(c.script) + "wait 1\nkey Esc\n");
        WAVGIF::SelectFile();
        EXPECT_EQ(WAVGIF::ch == 13, c.opened);
        EXPECT_EQ(WAVGIF::abort, !c.opened);
        EXPECT_EQ(WAVGIF::ColNr, c.col);
        EXPECT_EQ(WAVGIF::LineNr, c.line);
    });
}

// Entry 3 of column 1 spans y 86..95 for clicks; the clock starts at 12:00:00.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionClicks,
    ::testing::Values(ClickCase{"OneClickSelects", 5, "click left 80 90\n", false, 1, 3},
                      ClickCase{"ClickInTheRecordings", 5, "click left 400 76\n", false, 3, 2},
                      ClickCase{"BelowTheLastEntryNothing", 5, "click left 80 120\n", false, 1, 1},
                      ClickCase{"EmptySecondColumnTakesNoClick", 28, "click left 200 70\n", false, 1, 1},
                      ClickCase{"SecondColumnWithAnEntry", 29, "click left 200 70\n", false, 2, 1},
                      ClickCase{"DoubleClickOpens", 5, "click left 80 90\nwait 0.2\nclick left 80 90\n", true, 1, 3},
                      ClickCase{"DoubleClickAcrossAMinute", 5,
                                "wait 59.85\nclick left 80 90\nwait 0.2\nclick left 80 90\n", true, 1, 3},
                      ClickCase{"SixTenthsApartOnlySelect", 5,
                                "wait 59.7\nclick left 80 90\nwait 0.5\nclick left 80 90\n", false, 1, 3},
                      ClickCase{"TwoEntriesQuicklyOnlySelect", 5, "click left 80 90\nwait 0.1\nclick left 80 100\n",
                                false, 1, 4},
                      ClickCase{"EnterLabel", 5, "click left 540 10\n", true, 1, 1},
                      // The edge pixels of entry 3's cell (x 70..123, y 86..95) and just outside them.
                      ClickCase{"TopLeftPixelOfAnEntry", 5, "click left 70 86\n", false, 1, 3},
                      ClickCase{"BottomRightPixelOfAnEntry", 5, "click left 123 95\n", false, 1, 3},
                      ClickCase{"RowAboveAnEntryIsTheOneBefore", 5, "click left 80 85\n", false, 1, 2},
                      ClickCase{"RowBelowAnEntryIsTheOneAfter", 5, "click left 80 96\n", false, 1, 4},
                      ClickCase{"LeftOfTheColumnNothing", 5, "click left 69 90\n", false, 1, 1},
                      ClickCase{"RightOfTheColumnNothing", 5, "click left 124 90\n", false, 1, 1},
                      ClickCase{"RightButtonLeaves", 5, "click right 80 90\n", false, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The entry in a second column opens the file listed there: the 30th
// recording (30 blocks, its own length) and the 30th picture (the only whole
// one) from line 2 of columns 4 and 2.
TEST_F(Browser, ASecondColumnsEntryOpensItsOwnRecording) {
    RunStarted([&] {
        Varibl::IntegLimit = 1;
        for (int i = 0; i < 30; ++i)
            Write("r" + std::to_string(100 + i) + ".WAV", ExportedWav((i + 1) * 4096, (i + 1) * 4096));
        ShowLists();
        WAVGIF::ColNr = 4;
        WAVGIF::LineNr = 2;
        PlayScript("wait 5\nkey x\n");
        WAVGIF::ViewWAVfile();
        EXPECT_EQ(WAVGIF::thefile, "r129");
        EXPECT_EQ(Varibl::LineCnt, 30) << "the 30-block recording was played";
    });
}

TEST_F(Browser, ASecondColumnsEntryOpensItsOwnPicture) {
    RunStarted([&] {
        Pictures(30);
        ASSERT_TRUE(korvel_test::WriteGif(Dir() / "p129.gif", 64, 32, std::vector<std::uint8_t>(64 * 32, 3), false));
        ShowLists();
        WAVGIF::ColNr = 2;
        WAVGIF::LineNr = 2;
        PlayScript("wait 2\nkey x\n");
        WAVGIF::ViewGIFfile();
        EXPECT_EQ(WAVGIF::thefile, "p129");
        EXPECT_TRUE(dgif::degifOK) << "the whole picture was decoded";
    });
}

TEST_F(Browser, IntegrationStaysWithinOneTo64) {
    RunStarted([&] {
        Varibl::IntegLimit = 60;
        for (int i = 0; i < 10; ++i) WAVGIF::Integrate_2(1);
        EXPECT_EQ(Varibl::IntegLimit, 64);
        for (int i = 0; i < 70; ++i) WAVGIF::Integrate_2(2);
        EXPECT_EQ(Varibl::IntegLimit, 1);
    });
}

// Playback of one recording chosen in the list, with the script's keys.
class Playback : public Browser {
protected:
    void Play(const std::string& script) {
        ShowLists();
        WAVGIF::ColNr = 3;
        WAVGIF::LineNr = 1;
        PlayScript(script);
        ToneLog::Clear();
        WAVGIF::ViewWAVfile();
    }
};

TEST_F(Playback, TwoHundredSixtyEightBlocksFillAsManyLinesThenWait) {
    RunStarted([&] {
        Varibl::IntegLimit = 1;
        Recordings(1, 268);
        Play("wait 5\nkey x\n");
        EXPECT_EQ(Varibl::LineCnt, 268);
        EXPECT_TRUE(WAVGIF::Done);
        EXPECT_FALSE(Varibl::GIFmode);
        EXPECT_TRUE(Beeps().empty());
        // The tone at 1024 Hz: bin 512, column Round((512 - 125) * XStep).
        const int x = static_cast<int>(Rtl::Round((512 - 125) * static_cast<long double>(Varibl::XStep)));
        for (int line : {0, 130, 259}) EXPECT_NE(korvel_test::PixelOnPage(0, x, 80 + line), Graph::Black) << line;
        // The hint line written again over the lines that ran past the waterfall.
        bool hint = false;
        for (int y = 338; y <= 349 && !hint; ++y)
            for (int hx = 125; hx <= 535 && !hint; ++hx) hint = korvel_test::PixelOnPage(0, hx, y) == Graph::White;
        EXPECT_TRUE(hint);
        EXPECT_FALSE(Crt::KeyPressed());
    });
}

TEST_F(Playback, IntegrationDrawsOneLineAnAverage) {
    RunStarted([&] {
        Varibl::IntegLimit = 4;
        Recordings(1, 10);
        Play("wait 5\nkey x\n");
        EXPECT_EQ(Varibl::LineCnt, 2);
    });
}

// Ways back to the list during playback: each stops it at once.
TEST_F(Playback, F3KeyAndF3ButtonGoBackAtOnce) {
    for (const char* script : {"key F3\n", "click left 225 15\n"}) {
        korvel_test::ResetProgramState();
        RunStarted([&] {
            Varibl::IntegLimit = 1;
            Recordings(1, 268);
            Play(script);
            EXPECT_LT(Varibl::LineCnt, 268) << script;
            EXPECT_GT(Varibl::LineCnt, 0) << script;
            EXPECT_FALSE(Varibl::GIFmode);
            EXPECT_EQ(Mouse::M.MouseAreaY2, 349) << "the pointer is free again";
        });
    }
}

TEST_F(Playback, SpaceAndRightButtonRestart) {
    for (const char* again : {"key Space\n", "click right 300 30\n"}) {
        korvel_test::ResetProgramState();
        RunStarted([&] {
            Varibl::IntegLimit = 1;
            Recordings(1, 3);
            // At the end: restart, play the three blocks again, then leave.
            Play(std::string("wait 2\n") + again + "wait 2\nkey x\n");
            EXPECT_EQ(Varibl::LineCnt, 3) << again;
            EXPECT_FALSE(Crt::KeyPressed());
        });
    }
}

// Recordings a reader must survive: play what there is, then three beeps
// and the list again, with no key needed.
struct DamagedCase {
    const char* name;
    std::string bytes;
    std::int16_t lines;
    bool beeps;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedRecording : public Playback, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedRecording, PlaysWhatItCan) {
    const DamagedCase& c = GetParam();
    RunStarted([&] {
        Varibl::IntegLimit = 1;
        Write("bad.wav", c.bytes);
        Play("wait 10\nkey x\nwait 30\nkey Esc\n");
        EXPECT_EQ(Varibl::LineCnt, c.lines);
        EXPECT_FALSE(Varibl::GIFmode);
        const std::vector<ToneLog::Entry> beeps = Beeps();
        ASSERT_EQ(beeps.size(), c.beeps ? 3u : 0u);
        if (c.beeps) {
            EXPECT_EQ(beeps[1].at_us - beeps[0].at_us, 400'000) << "300 ms on, 100 ms off";
        }
        // A whole file waits for the key at its end; a damaged one goes back at once.
        EXPECT_EQ(Crt::KeyPressed(), false);
        Run_ms(10'000);
        EXPECT_EQ(Crt::KeyPressed(), c.beeps) << "the key after the beeps is left unread";
    });
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedRecording,
                         ::testing::Values(DamagedCase{"ShorterThanTheHeader", "RIFF\x10\x00", 0, true},
                                           DamagedCase{"HeaderOnly", ExportedWav(0, 0), 0, true},
                                           DamagedCase{"EndsBeforeItsSamples", ExportedWav(5000, 8192), 2, true},
                                           DamagedCase{"OddLengthAsItsHeaderSays", ExportedWav(5001, 5001), 2, false},
                                           DamagedCase{"NoHeaderOfOurs",
                                                       std::string(44, 'x') + std::string(4096, '\x80'), 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A listed name that opens no file: gone since the listing, or a directory.
TEST_F(Playback, ANameThatOpensNoFileBeepsAndGoesBack) {
    for (const bool directory : {false, true}) {
        korvel_test::ResetProgramState();
        RunStarted([&] {
            Recordings(1);
            ShowLists();
            fs::remove(Dir() / "r100.WAV");
            if (directory) fs::create_directory(Dir() / "r100.WAV");
            WAVGIF::ColNr = 3;
            WAVGIF::LineNr = 1;
            ToneLog::Clear();
            WAVGIF::ViewWAVfile();
            EXPECT_EQ(Beeps().size(), 3u) << directory;
            EXPECT_FALSE(Varibl::GIFmode);
            EXPECT_FALSE(WAVGIF::Done);
            EXPECT_EQ(Rtl::IOResult(), 0) << "no error left behind";
        });
        fs::remove(Dir() / "r100.WAV");
    }
}

// The whole browser: ways in and out.
TEST_F(Browser, EscDuringPlaybackClosesTheBrowserWhenPlaybackEnds) {
    RunStarted([&] {
        Recordings(1, 5);
        // Enter opens, Esc is read during playback, x ends it at the hint line.
        PlayScript("key Enter\nkey Esc\nwait 5\nkey x\nwait 30\nkey Esc\n");
        WAVGIF::WorkWavGif();
        EXPECT_TRUE(WAVGIF::Done);
        EXPECT_TRUE(WAVGIF::abort);
        Run_ms(40'000);
        EXPECT_TRUE(Crt::KeyPressed()) << "no list was shown to read the last Esc";
    });
}

// A picture taller than the run screen: shown whole in 640 x 480, then the
// list again on the two 640 x 350 pages.
TEST_F(Browser, EnterOnAPictureShowsItThenTheListAgain) {
    RunStarted([&] {
        std::vector<std::uint8_t> indices(640 * 480);
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>((i % 640) / 40);
        ASSERT_TRUE(korvel_test::WriteGif(Dir() / "tall.gif", 640, 480, indices, false));
        PlayScript("key Enter\nwait 2\nkey x\nwait 1\nkey Esc\n");
        WAVGIF::WorkWavGif();
        EXPECT_TRUE(dgif::degifOK) << "decoded to its end";
        EXPECT_EQ(WAVGIF::thefile, "tall");
        EXPECT_EQ(Graph::GetGraphMode(), Graph::EGAHi);
        EXPECT_EQ(Graph::GetMaxY(), 349);
        EXPECT_FALSE(Crt::KeyPressed()) << "x left the picture, Esc the list";
    });
}

TEST_F(Browser, NoFilesFoundWaitsForAKeyOrAClick) {
    for (const char* script : {"wait 1\nkey x\nkey y\n", "wait 1\nclick left 10 10\n"}) {
        korvel_test::ResetProgramState();
        RunStarted([&] {
            PlayScript(script);
            WAVGIF::WorkWavGif();
            EXPECT_TRUE(WAVGIF::abort);
            EXPECT_FALSE(Crt::KeyPressed()) << "the keyboard is emptied";
        });
    }
}

// F3 and panel code 8 from the run screen: the browser with capture stopped,
// then the run screen cleared with capture running again.
TEST_F(Browser, F3AndItsButtonBringTheRunScreenBack) {
    for (const bool button : {false, true}) {
        korvel_test::ResetProgramState();
        RunStarted([&] {
            Recordings(1, 2);
            Varibl::AutoRecord = true;
            for (int i = 0; i < 5; ++i) f::RunLoopPass();
            ASSERT_EQ(Rtl::FilePos(SoundRec::SoundFile), 5 * 4096) << "five blocks in the ring";
            const std::int16_t level = Varibl::ColorLevel;
            Varibl::FFTcum[300] = 77;
            if (!button) Key("F3");
            // In the browser: a colour step, then open and leave a recording.
            PlayScript("wait 0.5\nkey +\nkey Right\nkey Enter\nwait 3\nkey F3\nwait 1\nkey Esc\n");
            if (button) {
                Varibl::MouseFlg = 8;
                f::serviceClick();
            } else {
                f::serviceKybdCmd();
            }
            EXPECT_TRUE(WAVGIF::Done) << "the recording was played";
            EXPECT_EQ(Varibl::ColorLevel, level);
            EXPECT_EQ(Varibl::FFTcum[300], 0);
            EXPECT_NE(FFTUn::DMASelector, 0) << "capture restarted";
            EXPECT_EQ(Varibl::LineCnt, -1) << "the screen cleared";
            EXPECT_EQ(Rtl::FilePos(SoundRec::SoundFile), 0) << "the ring starts again";
            EXPECT_EQ(Mouse::M.MouseAreaY1, 0);
            EXPECT_EQ(Mouse::MouseState, 0) << "pointer shown again";
            // The header as the run screen draws it: the F3 button's face.
            EXPECT_EQ(korvel_test::PixelOnPage(0, 231, 19), Graph::LightGray);
            f::RunLoopPass();
            EXPECT_EQ(Varibl::LineCnt, 0) << "the waterfall runs again";
        });
    }
}

}  // namespace
