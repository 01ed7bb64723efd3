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

#include <sys/resource.h>

#include <csignal>
#include <iterator>
#include <string_view>

#include "display/MenuSt.h"
#include "engine/FFTUn.h"
#include "engine/WinRol.h"
#include "engine/longterm.h"
#include "ltd2png/LongTermFile.h"
#include "platform/Dpmi.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "platform/graph/Screen.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

using namespace Varibl;
using ltd2png::LongTermFile;
using ltd2png::LtdPicture;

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
        EXPECT_TRUE(ltd2png::ReadLongTermFile((Dir() / "lngtrm01.ltd").string(), file, reason)) << reason;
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
        [this] {
            Key("L");
            f::serviceKybdCmd();
        },
        [this] {
            Key("l");
            f::serviceKybdCmd();
        },
        [] {
            MouseFlg = 5;
            f::serviceClick();
        },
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

// The stored rows' lines, in file order, the empty rows left out; and
// whether empty rows come only where a tail ends (no line after them in the
// same stretch of strips is checked by the order itself).
std::vector<int> StoredLines(const LongTermFile& file) {
    std::vector<int> lines;
    for (const LtdPicture& strip : file.strips)
        for (int y = 0; y < 25; ++y)
            if (const int n = LineOfRow(strip, y); n != kNoLine) lines.push_back(n);
    return lines;
}

struct RunCase {
    bool config_read;  // a read configuration clears the screen to row 0, else to row -1
    int passes;        // after the store is switched on
};

class LongRun : public Store, public ::testing::WithParamInterface<RunCase> {};

// Every line drawn while the store is on is stored once, in order, however
// far the display has scrolled when it is switched off: in a group's middle,
// just after a flip, long after the last group.
TEST_P(LongRun, EveryLineIsStoredOnceInOrder) {
    ConfigSetupPerformed = GetParam().config_read;
    PressL();
    lines_ = 0;
    Passes(GetParam().passes);
    PressL();
    const LongTermFile file = Read();
    EXPECT_GE(static_cast<int>(file.strips.size()) / 8, (lines_ - 260) / 200) << "groups while it ran";
    EXPECT_EQ(StoredLines(file), Range(0, lines_));
}

INSTANTIATE_TEST_SUITE_P(StopPoints, LongRun,
                         ::testing::Values(RunCase{false, 150}, RunCase{false, 204}, RunCase{false, 262},
                                           RunCase{false, 455}, RunCase{false, 461}, RunCase{false, 466},
                                           RunCase{false, 659}, RunCase{false, 1300}, RunCase{true, 262},
                                           RunCase{true, 457}, RunCase{true, 664}, RunCase{true, 1300}));

// A screen clear ends the group as switching off does: the lines drawn so
// far are stored, the first after the clear starts a new first pass, and the
// store stays on with no second header. Each clearing command, and a clear
// anywhere in a group's schedule.
TEST_F(Store, AClearWhileOnLosesNothing) {
    const std::vector<std::pair<const char*, std::function<void()>>> clears = {
        {"ClearScreen_s", [] { WinRol::ClearScreen_s(); }},
        {"C",
         [this] {
             Key("c");
             f::serviceKybdCmd();
         }},
        {"ClrScr button",
         [] {
             MouseFlg = 2;
             f::serviceClick();
         }},
        {"R",
         [this] {
             Key("R");
             f::serviceKybdCmd();
         }},
        {"F8",
         [this] {
             Key("F8");
             f::serviceKybdCmd();
         }},
        {"level meter", [] { MenuSt::VUMetersetup(); }},
    };
    const std::vector<std::vector<int>> runs = {{100, 300}, {203, 60}, {300, 455, 30}, {700, 1}, {1, 0, 461}};
    for (const auto& [name, clear] : clears)
        for (const std::vector<int>& run : runs) {
            SCOPED_TRACE(testing::Message() << name << " after " << run.front() << " lines");
            PressL();
            lines_ = 0;
            for (std::size_t i = 0; i < run.size(); ++i) {
                if (i > 0) clear();
                Passes(run[i]);
            }
            ASSERT_TRUE(LTS);
            PressL();
            const LongTermFile file = Read();
            EXPECT_EQ(FileBytes(), 51200u + 16000u * file.strips.size());
            EXPECT_EQ(StoredLines(file), Range(0, lines_));
        }
}

// Commands that draw over the waterfall store its lines before they draw.
TEST_F(Store, ACommandThatDrawsOverTheWaterfallStoresItFirst) {
    PressL();
    lines_ = 0;
    Passes(320);
    longterm::EndGroup();
    Graph::SetViewPort(0, 0, 639, 349, true);
    Graph::ClearViewPort();  // the command's own screen
    WinRol::ClearScreen_s();
    Passes(40);
    PressL();
    EXPECT_EQ(StoredLines(Read()), Range(0, lines_));
}

// The LT label as a page shows it.
std::vector<int> Label(int page) {
    Graph::SetViewPort(0, 0, 639, 349, true);
    Graph::SetActivePage(static_cast<std::uint16_t>(page));
    std::vector<int> pixels;
    for (std::int16_t y = 64; y <= 75; ++y)
        for (std::int16_t x = 0; x <= 15; ++x) pixels.push_back(Graph::GetPixel(x, y));
    Graph::SetActivePage(static_cast<std::uint16_t>(view));
    MenuSt::setdatawindow();
    return pixels;
}

struct FullCase {
    const char* when;
    std::uint32_t limit_bytes;  // the largest file the host allows
    int passes;                 // then L again
    std::size_t whole_strips;   // what the store keeps
};

class FullDisk : public Store, public ::testing::WithParamInterface<FullCase> {
protected:
    void SetUp() override {
        Store::SetUp();
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
    }
    void TearDown() override {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
        Store::TearDown();
    }
    void Limit(rlim_t bytes) {
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};

// A disk that fills switches the store off, once, with the file named; the
// records before stay whole, the label shows off on both pages, and the
// analyser goes on (another L starts a new store).
TEST_P(FullDisk, SwitchesTheStoreOffAndTheAnalyserGoesOn) {
    const FullCase c = GetParam();
    PressL();
    const std::vector<int> on_label = Label(view);
    PressL();
    Limit(c.limit_bytes);
    testing::internal::CaptureStderr();
    PressL();
    lines_ = 0;
    Passes(c.passes);
    if (LTS) PressL();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(LTS);
    EXPECT_EQ(FileBytes(), 51200u + 16000u * c.whole_strips) << "cut back to its last whole record";
    const LongTermFile file = Read();
    ASSERT_EQ(file.strips.size(), c.whole_strips);
    const std::vector<int> lines = StoredLines(file);
    EXPECT_EQ(lines, Range(0, static_cast<int>(lines.size())));
    EXPECT_EQ(err, "korvel: cannot write \"" + (Dir() / "lngtrm01.ltd").string() +
                       "\": File too large; the long-term store is off; the records written before stay whole\n");
    for (const int page : {0, 1}) EXPECT_NE(Label(page), on_label) << "page " << page;
    Passes(300);  // no further write, no error
    EXPECT_EQ(FileBytes(), 51200u + 16000u * c.whole_strips);
    Limit(saved_.rlim_cur);
    PressL();
    EXPECT_TRUE(LTS);
    EXPECT_EQ(FileBytes(), 51200u);
}

INSTANTIATE_TEST_SUITE_P(Store, FullDisk,
                         ::testing::Values(FullCase{"in the first group", 51200 + 5 * 16000 + 700, 300, 5},
                                           FullCase{"in a tail", 51200 + 10 * 16000 + 9000, 230, 10},
                                           FullCase{"at a record's end", 51200 + 8 * 16000, 600, 8}));

TEST_F(FullDisk, AHeaderThatDoesNotFitLeavesTheStoreOff) {
    Limit(20000);
    testing::internal::CaptureStderr();
    PressL();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("lngtrm01.ltd"), std::string::npos);
    EXPECT_FALSE(LTS);
    EXPECT_EQ(FileBytes(), 16000u);
    Passes(250);
    EXPECT_FALSE(LTS);
}

struct FailCase {
    const char* what;
    std::int16_t error;
};

class StoreFailure : public ProgramTest, public ::testing::WithParamInterface<FailCase> {};

// A store that cannot be created ends the program through the error exit;
// a planted link is refused, and the file it points to is left as it was.
TEST_P(StoreFailure, EndsTheProgram) {
    const auto path = Dir() / "lngtrm01.ltd";
    const auto target = Dir() / "elsewhere" / "precious.txt";
    std::filesystem::create_directory(target.parent_path());
    std::ofstream(target) << "keep me";
    if (std::string_view(GetParam().what) == "a directory in the way") std::filesystem::create_directory(path);
    else std::filesystem::create_symlink(target, path);
    korvel_test::StartGraphics();
    const int code = korvel_test::RunAsProgram([] { longterm::LTSflipflop(); });
    Graph::CloseGraph();
    EXPECT_EQ(code, GetParam().error);
    EXPECT_TRUE(Rtl::ErrorAddr);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
}

INSTANTIATE_TEST_SUITE_P(Store, StoreFailure,
                         ::testing::Values(FailCase{"a directory in the way", Rtl::AccessDenied},
                                           FailCase{"a planted link", Rtl::AccessDenied}));

}  // namespace
