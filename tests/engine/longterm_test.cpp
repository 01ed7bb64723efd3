// SPDX-License-Identifier: GPL-3.0-or-later
// The long-term store: the records it writes while the waterfall fills and
// scrolls, read back and compared with the lines that were drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/FFTUn.h"
#include "engine/Varibl.h"
#include "engine/WinRol.h"
#include "engine/f.h"
#include "engine/longterm.h"
#include "platform/Dpmi.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "platform/graph/Screen.h"
#include "pointer/Mouse.h"
#include "support/LongTermFile.h"
#include "support/ProgramState.h"

namespace {

using namespace Varibl;
using korvel_test::LongTermFile;
using korvel_test::LtdPicture;

constexpr int kNoLine = -1;

// Line n drawn as four digits base 15 (colours 1-15), 160 columns each, so
// that any stored row tells which line it is.
std::uint8_t LineColour(int n, int x) {
    int digit = n;
    for (int b = 0; b < x / 160; ++b) digit /= 15;
    return static_cast<std::uint8_t>(1 + digit % 15);
}

int LineOfRow(const LtdPicture& p, int y) {
    int n = 0, scale = 1;
    for (int b = 0; b < 4; ++b) {
        const int colour = p.At(160 * b + 5, y);
        if (colour == 0) return kNoLine;
        n += (colour - 1) * scale;
        scale *= 15;
    }
    for (int x = 0; x < 640; ++x)
        if (p.At(x, y) != LineColour(n, x)) return kNoLine - 1;  // not one whole line
    return n;
}

class Store : public ProgramTest {
protected:
    using ProgramTest::ProgramTest;
    // The run screen as the program starts it, capture running.
    void SetUp() override {
        ProgramTest::SetUp();
        korvel_test::StartProgram();
        Rtl::ExitProc = nullptr;
    }
    void TearDown() override {
        longterm::ResetState();
        FFTUn::CutOffDMA();
        if (FFTUn::DMASelector != 0) Dpmi::GlobalDosFree(FFTUn::DMASelector);
        Graph::CloseGraph();
        ProgramTest::TearDown();
    }

    // L as the operator gives it: the store switched, then the screen cleared.
    static void PressL() {
        longterm::LTSflipflop();
        WinRol::ClearScreen_s();
    }

    // One pass: a line at LineCnt when it is on the screen, then the run
    // loop's last steps with the row advance.
    void Pass() {
        if (LineCnt >= 0) {
            for (std::int16_t x = 0; x < 640; ++x) Graph::PutPixel(x, LineCnt, LineColour(lines_, x));
            ++lines_;
        }
        if (LineCnt > lastlinemidwindow) WinRol::writetohiddenpage();
        if (LineCnt >= scrnsize) {
            WinRol::FlipPage();
            ItsScrolling = true;
        }
        LineCnt = static_cast<std::int16_t>(LineCnt + 1);
        longterm::IncLTScnt();
    }
    void Passes(int count) {
        for (int i = 0; i < count; ++i) Pass();
    }

    LongTermFile Read() {
        LongTermFile file;
        std::string reason;
        EXPECT_TRUE(korvel_test::ReadLongTermFile((Dir() / "lngtrm01.ltd").string(), file, reason)) << reason;
        return file;
    }
    std::uintmax_t FileBytes() { return std::filesystem::file_size(Dir() / "lngtrm01.ltd"); }

    // The line ids of rows 0-24 of each strip from `first` on, one after another.
    static std::vector<int> LinesOf(const LongTermFile& file, std::size_t first, std::size_t count) {
        std::vector<int> lines;
        for (std::size_t s = first; s < first + count && s < file.strips.size(); ++s)
            for (int y = 0; y < 25; ++y) lines.push_back(LineOfRow(file.strips[s], y));
        return lines;
    }
    static std::vector<int> Range(int from, int count) {
        std::vector<int> v;
        for (int i = 0; i < count; ++i) v.push_back(from + i);
        return v;
    }

    int lines_ = 0;  // lines drawn on the screen since the test began
};

TEST_F(Store, OnAndOffAtOnceWritesTheHeaderAndElevenStrips) {
    // The panel as it stands when L is pressed is the header.
    std::vector<std::uint8_t> panel(Screen::VisualPixels(), Screen::VisualPixels() + 640 * 80);
    PressL();
    EXPECT_TRUE(LTS);
    PressL();
    EXPECT_FALSE(LTS);
    EXPECT_EQ(LTScnt, -1);
    EXPECT_EQ(FileBytes(), 51200u + 11 * 16000u);
    const LongTermFile file = Read();
    EXPECT_EQ(file.header.height, 80);
    EXPECT_EQ(file.header.pixels, panel);
    ASSERT_EQ(file.strips.size(), 11u);
    for (const LtdPicture& strip : file.strips) EXPECT_EQ(LineOfRow(strip, 0), kNoLine);
}

// The L key (either case) and the panel's button switch the store and clear
// the screen.
TEST_F(Store, TheKeyAndThePanelButtonSwitchTheStoreAndClearTheScreen) {
    const std::vector<std::function<void()>> commands = {
        [this] { Key("L"); f::serviceKybdCmd(); },
        [this] { Key("l"); f::serviceKybdCmd(); },
        [] { MouseFlg = 5; f::serviceClick(); },
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        for (const bool on : {true, false}) {
            Passes(30);
            commands[i]();
            EXPECT_EQ(LTS, on);
            EXPECT_EQ(LineCnt, -1) << "the screen is cleared";
        }
        EXPECT_EQ(FileBytes(), 51200u + 11 * 16000u);
    }
}

class StoreWithoutDriver : public Store {
protected:
    StoreWithoutDriver() : Store({.mouse = false}) {}
};

// Without a driver the program draws the pointer into the page; the store
// takes the panel without it.
TEST_F(StoreWithoutDriver, TheDrawnPointerIsNotStored) {
    Mouse::HideMouse();
    const std::vector<std::uint8_t> panel(Screen::VisualPixels(), Screen::VisualPixels() + 640 * 80);
    Mouse::SetMousePosition(300, 30);
    Mouse::ShowMouse();
    ASSERT_NE(std::vector<std::uint8_t>(Screen::VisualPixels(), Screen::VisualPixels() + 640 * 80), panel);
    PressL();
    PressL();
    EXPECT_EQ(Read().header.pixels, panel);
}

// Before the first flip: one group of lines 0-199, then a tail of rows
// 200-274 holding the lines after it and empty rows; rows below the screen
// read as background. Lines 250 on, drawn before the flip, are in the tail
// too, and a second store of the same run starts its own first pass.
TEST_F(Store, ARunWithoutScrollingGivesOneGroupAndAThreeStripTail) {
    struct Case {
        bool earlier_store;
        int lines;
    };
    for (const Case c : {Case{false, 230}, Case{true, 230}, Case{false, 256}}) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines" << (c.earlier_store ? " after an earlier store" : ""));
        if (c.earlier_store) {
            PressL();
            Passes(700);
            PressL();
        }
        PressL();
        lines_ = 0;
        Passes(c.lines + 1);  // the first pass draws above the data window
        EXPECT_FALSE(ItsScrolling);
        PressL();
        EXPECT_EQ(FileBytes(), 51200u + 11 * 16000u);
        const LongTermFile file = Read();
        ASSERT_EQ(file.strips.size(), 11u);
        EXPECT_EQ(LinesOf(file, 0, 8), Range(0, 200));
        std::vector<int> tail = Range(200, c.lines - 200);
        tail.resize(75, kNoLine);
        EXPECT_EQ(LinesOf(file, 8, 3), tail);
    }
}

struct RunCase {
    bool config_read;  // a read configuration clears the screen to row 0, else to row -1
    int passes;        // after the store is switched on
};

class LongRun : public Store, public ::testing::WithParamInterface<RunCase> {};

// The body holds the lines in order, 25 a record (a group cut short by the
// switch-off included); the tail starts at the row the count gives, at most
// ten rows below the first line no whole group holds, and shows the
// waterfall from there to its last row.
TEST_P(LongRun, GroupsJoinWithoutGapOrOverlapAndTheTailFollows) {
    ConfigSetupPerformed = GetParam().config_read;
    PressL();
    lines_ = 0;
    Passes(GetParam().passes);
    ASSERT_TRUE(ItsScrolling);
    const int y = 200 - (LTScnt / 10) * 10;
    const std::size_t tail_strips = static_cast<std::size_t>((260 - y) / 25 + 1);
    // The shown page's data rows y-259, as the tail must hold them.
    const std::vector<std::uint8_t> shown(Screen::VisualPixels() + (80 + y) * 640, Screen::VisualPixels() + 340 * 640);
    PressL();
    const LongTermFile file = Read();
    ASSERT_GE(file.strips.size(), tail_strips);
    const std::size_t body = file.strips.size() - tail_strips;
    EXPECT_GE(static_cast<int>(body / 8), (lines_ - 260) / 200);
    EXPECT_EQ(LinesOf(file, 0, body), Range(0, static_cast<int>(25 * body)));

    const std::vector<int> tail = LinesOf(file, body, tail_strips);
    const int first = tail.front(), stored = static_cast<int>(200 * (body / 8));
    EXPECT_GE(first, stored);
    EXPECT_LE(first, stored + 10);
    const auto drawn = static_cast<std::size_t>(lines_ - first);
    ASSERT_LE(drawn, tail.size());
    EXPECT_EQ(std::vector<int>(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(drawn)),
              Range(first, static_cast<int>(drawn)));
    std::vector<std::uint8_t> tail_rows;
    for (std::size_t s = body; s < file.strips.size(); ++s)
        tail_rows.insert(tail_rows.end(), file.strips[s].pixels.begin(), file.strips[s].pixels.end());
    ASSERT_GE(tail_rows.size(), shown.size());
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), tail_rows.begin())) << "the tail is the shown page from row " << y;
}

INSTANTIATE_TEST_SUITE_P(StopPoints, LongRun,
                         ::testing::Values(RunCase{false, 262}, RunCase{false, 455}, RunCase{false, 461},
                                           RunCase{false, 466}, RunCase{false, 659}, RunCase{false, 1300},
                                           RunCase{true, 262}, RunCase{true, 457}, RunCase{true, 664},
                                           RunCase{true, 1300}));

struct FailCase {
    const char* what;
    std::int16_t error;
};

class StoreFailure : public ProgramTest, public ::testing::WithParamInterface<FailCase> {};

// A store that cannot be created or written ends the program through the
// error exit instead of observing without it.
TEST_P(StoreFailure, EndsTheProgram) {
    const auto path = Dir() / "lngtrm01.ltd";
    if (GetParam().error == Rtl::AccessDenied)
        std::filesystem::create_directory(path);
    else
        std::filesystem::create_symlink("/dev/full", path);
    korvel_test::StartGraphics();
    const int code = korvel_test::RunAsProgram([] { longterm::LTSflipflop(); });
    Graph::CloseGraph();
    EXPECT_EQ(code, GetParam().error);
    EXPECT_TRUE(Rtl::ErrorAddr);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreFailure,
                         ::testing::Values(FailCase{"a directory in the way", Rtl::AccessDenied},
                                           FailCase{"a full disk", Rtl::WriteFault}));

}  // namespace
