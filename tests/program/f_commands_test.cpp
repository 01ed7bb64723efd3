// SPDX-License-Identifier: GPL-3.0-or-later
// The operator commands: every key of the run screen and every panel code,
// on a started program, and the small commands' edge cases.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Crt.h"
#include "platform/Dos.h"
#include "platform/Graph.h"
#include "platform/graph/Screen.h"
#include "platform/machine/ToneLog.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

using namespace Varibl;
using korvel_test::PageHash;
using korvel_test::PixelOnPage;

// Feeds operator keys and panel codes to a started program and checks what they change in the
// shared variables, on the two screen pages, in the tone log and on the clock. A key goes through
// the keyboard queue to f::serviceKybdCmd, and a panel code goes through MouseFlg to
// f::serviceClick. Both are driven by tables of CommandCase, so one check can serve a key and a
// code with the same effect. Inputs without a command are tested by comparing a text snapshot of
// the state before and after. The later tests mostly call the f functions directly, with values at
// the ends of their ranges.
struct Time {
    std::uint16_t h = 0, m = 0, s = 0;
    friend bool operator==(const Time&, const Time&) = default;
};

Time Now() {
    Time t;
    std::uint16_t sec100 = 0;
    // GetTime delivers hundredths as well; they are dropped, so times compare by whole seconds.
    Dos::GetTime(t.h, t.m, t.s, sec100);
    return t;
}

// With this, a failed comparison prints as a clock time rather than as the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Time& t) { return os << t.h << ':' << t.m << ':' << t.s; }

// Everything a command could change, as text, so a difference shows what moved.
std::string ProgramStateText() {
    // The dead key and dead code tests see only what is listed here. A command that changes a new
    // variable needs it added, or a stray change would pass unnoticed.
    std::ostringstream s;
    s << "WideBnd " << WideBnd << " MinZ " << MinZ << " MaxZ " << MaxZ << " WindowFilter " << WindowFilter
      << " IntegLimit " << IntegLimit << " IntegCnt " << IntegCnt << " Auto " << Auto << " ColorLevel " << ColorLevel
      << " DCbiasX " << DCbiasX << " LineCnt " << LineCnt << " leaveprgm " << leaveprgm << " cal " << cal
      << " NewTimeWritten " << NewTimeWritten << " page0 " << page0 << " view " << view << " hid " << hid << " onpage "
      << onpage << " LTS " << LTS << " AutoRecord " << AutoRecord << " bndlimit " << bndlimit << " openval " << openval
      << " closeval " << closeval << " ConfigSetupPerformed " << ConfigSetupPerformed << " GIFmode " << GIFmode
      << " SaveWAV " << SaveWAV << " MouseState " << Mouse::MouseState << " p";
    for (std::size_t i = 1; i < p.size(); ++i) s << " [" << p[i].str() << "]";
    // The hashes cover both pages, so drawing on the page that is not in view shows up too.
    s << " page0 hash " << PageHash(0) << " page1 hash " << PageHash(1) << " graphics " << Screen::GraphicsMode()
      << " tones " << ToneLog::Entries().size();
    return s.str();
}

// The F5 caption area, blanked on both pages, is drawn again on both.
void BlankF5Caption() {
    // Page 0 comes last, so it is the active page when the loop ends.
    for (std::uint16_t page : {1, 0}) {
        Graph::SetActivePage(page);
        // ClearViewPort blanks only the current viewport, so it is first narrowed to the caption.
        Graph::SetViewPort(300, 22, 350, 45, true);
        Graph::ClearViewPort();
    }
    // Opens the viewport on the area from row 80 down, where display row LineCnt lies at screen
    // row 80 + LineCnt.
    Graph::SetViewPort(0, 80, 639, 349, true);
}

// Counts the pixels that are not colour 0 among the 51 x 24 = 1224 of the caption, edges included.
// Right after BlankF5Caption the count is 0 on either page.
int InkInF5Caption(int page) {
    int ink = 0;
    for (int y = 22; y <= 45; ++y)
        for (int x = 300; x <= 350; ++x) ink += PixelOnPage(page, x, y) != 0;
    return ink;
}

// The setup runs on the started program just before the input, and the check right after it has
// been served. The name is also the input itself: KeyCommand passes it to Key, and PanelCommand
// reads it as a number.
struct CommandCase {
    const char* name;  // a key name, or the panel code in hex
    std::function<void()> setup;
    std::function<void()> check;
};

std::string CaseName(const ::testing::TestParamInfo<CommandCase>& info) {
    std::string out;
    // GoogleTest takes letters, digits and underscores in a test name. The cast is needed because
    // isalnum is undefined for a negative char.
    for (char c : std::string(info.param.name)) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    // The index keeps names apart that become equal: "+" and "-" both turn into "_", giving "__12"
    // and "__13" in the key table.
    return out + "_" + std::to_string(info.index);
}

void Nothing() {}

// Commands whose effect is the same from a key and from a panel code.
const auto kWideBand = [] { EXPECT_TRUE(WideBnd); };
// The program starts at window 0, so one step gives 1.
const auto kNextWindow = [] { EXPECT_EQ(WindowFilter, 1); };
// The limit starts at 20. Its text in p[12] has to follow the number.
const auto kIntegUp = [] {
    EXPECT_EQ(IntegLimit, 21);
    EXPECT_EQ(p[12], "21");
};
const auto kIntegDown = [] {
    EXPECT_EQ(IntegLimit, 19);
    EXPECT_EQ(p[12], "19");
};
const auto kLeave = [] { EXPECT_TRUE(leaveprgm); };
// One step is 15 from the starting level of 150, so up gives 165 and down 135.
const auto kGainUp = [] { EXPECT_EQ(ColorLevel, 165); };
const auto kGainDown = [] { EXPECT_EQ(ColorLevel, 135); };
const auto kAutoColour = [] { EXPECT_TRUE(Auto); };
const auto kCleared = [] {
    EXPECT_EQ(LineCnt, -1);  // the row advance of the pass brings it to 0
};
// A row well away from -1, so that kCleared can only pass if the command really reset it.
const auto kRowAt100 = [] { LineCnt = 100; };
const auto kF5Redrawn = [] {
    // A blanked caption has no ink at all, so more than 20 pixels proves a redraw without tying
    // the test to the exact lettering.
    EXPECT_GT(InkInF5Caption(0), 20);
    EXPECT_GT(InkInF5Caption(1), 20);
};

void At(std::uint16_t h, std::uint16_t m, std::uint16_t s) { Dos::SetTime(h, m, s, 0); }
void ExpectTime(std::uint16_t h, std::uint16_t m, std::uint16_t s) {
    EXPECT_EQ(Now(), (Time{h, m, s}));
    // Besides the clock itself, a nudge has to raise this flag.
    EXPECT_TRUE(NewTimeWritten);
}

class KeyCommand : public ProgramTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(KeyCommand, DoesItsCommand) {
    const CommandCase& c = GetParam();
    RunStarted([&] {
        // Done inside the started program and before the key is queued, so the command finds
        // exactly this state.
        c.setup();
        Key(c.name);
        f::serviceKybdCmd();
        // A byte left over from an extended key would be taken for a command of its own on the
        // next call.
        EXPECT_FALSE(Crt::KeyPressed()) << "the whole key is read";
        c.check();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCommand,
    ::testing::Values(CommandCase{"F5", BlankF5Caption, kF5Redrawn}, CommandCase{"F6", Nothing, kNextWindow},
                      CommandCase{"F7", Nothing, kIntegUp}, CommandCase{"Shift-F7", Nothing, kIntegDown},
                      CommandCase{"F8", Nothing, kWideBand}, CommandCase{"Alt-B", Nothing, kWideBand},
                      CommandCase{"Alt-X", Nothing, kLeave},
                      CommandCase{"Alt-minus", kRowAt100,
                                  [] {
                                      // Besides running the mixer, the command resets the row just
                                      // as C does.
                                      kCleared();
                                      EXPECT_TRUE(Screen::GraphicsMode()) << "back in graphics after the mixer";
                                  }},
                      CommandCase{"Alt-=", Nothing,
                                  [] {
                                      EXPECT_TRUE(cal);
                                      // back() on an empty log is undefined, so the check stops
                                      // here if no tone was recorded.
                                      ASSERT_FALSE(ToneLog::Entries().empty());
                                      EXPECT_EQ(ToneLog::Entries().back().hz, 1000);
                                  }},
                      CommandCase{"Ctrl-Home", [] { LineCnt = 243; }, [] { EXPECT_EQ(LineCnt, 245); }},
                      CommandCase{"C", kRowAt100, kCleared}, CommandCase{"c", kRowAt100, kCleared},
                      CommandCase{"+", Nothing, kGainUp}, CommandCase{"-", Nothing, kGainDown},
                      CommandCase{"A", Nothing, kAutoColour}, CommandCase{"a", Nothing, kAutoColour},
                      CommandCase{"Esc",
                                  [] {
                                      AzElFlag = true;
                                      // Lowered first, so that finding it raised afterwards can
                                      // only be the work of Esc.
                                      NewTimeWritten = false;
                                      LineCnt = 100;
                                  },
                                  [] {
                                      EXPECT_TRUE(NewTimeWritten) << "the Az/El readout is to be rewritten";
                                      // LineCnt is 100 and the display begins at screen row 80, so
                                      // the marker stands on row 180.
                                      EXPECT_EQ(PixelOnPage(0, 5, 80 + 100), Graph::LightGray)
                                          << "marker at the current row";
                                      EXPECT_EQ(Graph::GetColor(), Graph::Yellow);
                                  }},
                      CommandCase{"s", [] { At(12, 0, 30); }, [] { ExpectTime(12, 0, 31); }},
                      CommandCase{"S", [] { At(12, 0, 30); }, [] { ExpectTime(12, 0, 29); }},
                      CommandCase{"m", [] { At(12, 0, 30); }, [] { ExpectTime(12, 1, 30); }},
                      CommandCase{"M", [] { At(12, 0, 30); }, [] { ExpectTime(12, 59, 30); }},
                      CommandCase{"h", [] { At(12, 0, 30); }, [] { ExpectTime(13, 0, 30); }},
                      CommandCase{"H", [] { At(12, 0, 30); }, [] { ExpectTime(11, 0, 30); }},
                      // From the default configuration file's bias of -28 (DCbiasX 100).
                      CommandCase{"b", Nothing,
                                  [] {
                                      // The text is DCbiasX less 128: 100 reads as -28, 101 as -27
                                      // and 99 as -29.
                                      EXPECT_EQ(DCbiasX, 101);
                                      EXPECT_EQ(p[11], "-27");
                                  }},
                      CommandCase{"B", Nothing,
                                  [] {
                                      EXPECT_EQ(DCbiasX, 99);
                                      EXPECT_EQ(p[11], "-29");
                                  }}),
    CaseName);

// Keys with no command change nothing at all, and are read whole.
class DeadKey : public ProgramTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeadKey, ChangesNothing) {
    RunStarted([&] {
        // Taken after the start and before the key, so the only thing between the two snapshots is
        // the serving of that key.
        const std::string before = ProgramStateText();
        Key(GetParam());
        f::serviceKybdCmd();
        EXPECT_FALSE(Crt::KeyPressed());
        EXPECT_EQ(ProgramStateText(), before);
    });
}

INSTANTIATE_TEST_SUITE_P(Keys, DeadKey,
                         ::testing::Values("F4", "F9", "F10", "Alt-M", "q", "w", "Enter", "x", "7", "Up", "PgDn",
                                           "Tab"),
                         [](const auto& info) {
                             // No index is added here, so the keys must stay distinct once their
                             // punctuation is replaced: "Alt-M" and "Alt_M" would clash.
                             std::string out;
                             for (char c : std::string(info.param))
                                 out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return out;
                         });

TEST_F(ProgramTest, OneKeyPerCallAndExtendedKeysAreReadWhole) {
    RunStarted([&] {
        Key("F4");  // 0 then its scan code: both bytes belong to one key
        Key("b");
        f::serviceKybdCmd();
        EXPECT_EQ(DCbiasX, 100);  // the default configuration file's bias
        // Both bytes of F4 are gone and b still waits. Had only the leading 0 been read, the next
        // call would get the scan code instead of b, and the bias would not reach 101.
        EXPECT_TRUE(Crt::KeyPressed());
        f::serviceKybdCmd();
        EXPECT_EQ(DCbiasX, 101);
        EXPECT_FALSE(Crt::KeyPressed());
    });
}

class PanelCommand : public ProgramTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(PanelCommand, DoesItsCommandAndClearsTheCode) {
    const CommandCase& c = GetParam();
    RunStarted([&] {
        c.setup();
        // Base 16 accepts the 0x prefix, so "0x8001" becomes 32769, which still fits the 16 bits
        // of MouseFlg.
        MouseFlg = static_cast<std::uint16_t>(std::stoul(c.name, nullptr, 16));
        f::serviceClick();
        // A code left standing would be served again by the next call.
        EXPECT_EQ(MouseFlg, 0);
        c.check();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PanelCommand,
    ::testing::Values(CommandCase{"0x2", kRowAt100, kCleared}, CommandCase{"0x20", BlankF5Caption, kF5Redrawn},
                      CommandCase{"0x40", Nothing, kNextWindow}, CommandCase{"0x80", Nothing, kLeave},
                      CommandCase{"0x200", Nothing, kGainUp}, CommandCase{"0x400", Nothing, kGainDown},
                      CommandCase{"0x800", Nothing,
                                  [] {
                                      kAutoColour();
                                      EXPECT_EQ(Mouse::MouseState, 0) << "hidden and shown again";
                                  }},
                      CommandCase{"0x2000", Nothing, kWideBand}, CommandCase{"0x8000", Nothing, kIntegUp},
                      CommandCase{"0x8001", Nothing, kIntegDown}),
    CaseName);

// F4's code and codes no button gives do nothing but clear MouseFlg.
class DeadPanelCode : public ProgramTest, public ::testing::WithParamInterface<std::uint16_t> {};

TEST_P(DeadPanelCode, OnlyClearsTheCode) {
    RunStarted([&] {
        // MouseFlg is not part of the snapshot, so its clearing does not count as a difference and
        // is checked separately.
        const std::string before = ProgramStateText();
        MouseFlg = GetParam();
        f::serviceClick();
        EXPECT_EQ(MouseFlg, 0);
        EXPECT_EQ(ProgramStateText(), before);
    });
}

// Several of these contain the bits of working codes, such as 0x8002 with 0x8000 and 2, or 0x3000
// with 0x2000. They show that a code is matched as a whole and not bit by bit.
INSTANTIATE_TEST_SUITE_P(Codes, DeadPanelCode, ::testing::Values(0x10, 6, 7, 0x3000, 4097, 0x8002, 0xFFFF));

TEST_F(ProgramTest, GainKeysAndCodesAreIgnoredInAutoColour) {
    RunStarted([&] {
        Auto = true;
        for (const char* key : {"+", "-"}) {
            Key(key);
            f::serviceKybdCmd();
        }
        for (std::uint16_t code : {0x200, 0x400}) {
            MouseFlg = code;
            f::serviceClick();
        }
        EXPECT_EQ(ColorLevel, 150);
    });
}

TEST_F(ProgramTest, F6FourTimesReturnsToTheFirstWindow) {
    RunStarted([&] {
        std::vector<int> seen;
        for (int i = 0; i < 4; ++i) {
            Key("F6");
            f::serviceKybdCmd();
            seen.push_back(WindowFilter);
        }
        // Each press adds one, and the fourth wraps from 3 back to 0.
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
    });
}

TEST_F(ProgramTest, CtrlHomeJumpsOnlyFromAbove244) {
    RunStarted([&] {
        // Above means higher on the screen, a smaller LineCnt: 243 jumps to 245, while 244 and the
        // rows below it stay where they are.
        for (auto [from, to] :
             std::initializer_list<std::pair<int, int>>{{0, 245}, {243, 245}, {244, 244}, {250, 250}, {259, 259}}) {
            LineCnt = static_cast<std::int16_t>(from);
            Key("Ctrl-Home");
            f::serviceKybdCmd();
            EXPECT_EQ(LineCnt, to) << "from " << from;
        }
    });
}

TEST_F(ProgramTest, IntegrateStaysWithin1To999AndAnyOtherDirectionIsDown) {
    RunStarted([&] {
        struct {
            std::int16_t from, direction, to;
        } cases[] = {{999, 1, 999}, {998, 1, 999}, {1, 2, 1}, {2, 2, 1}, {20, 7, 19}, {20, 0, 19}, {20, 1, 21}};
        // Direction 1 counts up and the others tried, 0, 2 and 7, count down. At the ends the
        // value holds: 999 stays 999 and 1 stays 1.
        for (auto c : cases) {
            IntegLimit = c.from;
            f::Integrate(c.direction);
            EXPECT_EQ(IntegLimit, c.to) << c.from << " direction " << c.direction;
            // The text is written even when the limit holds the value. In the first case p[12]
            // must read "999", although the test set only IntegLimit.
            EXPECT_EQ(p[12], Rtl::Str(c.to));
        }
    });
}

// Returns the pixels row by row instead of counting ink, since 20 and 21 may differ little in the
// number of lit pixels.
std::vector<int> F7Caption(int page) {
    std::vector<int> pixels;
    for (int y = 22; y <= 42; ++y)
        for (int x = 400; x <= 445; ++x) pixels.push_back(PixelOnPage(page, x, y));
    return pixels;
}

TEST_F(ProgramTest, IntegrateRedrawsTheLabelOnBothPages) {
    RunStarted([&] {
        const std::vector<int> before = F7Caption(1);
        f::Integrate(1);
        EXPECT_NE(F7Caption(1), before);
        // Page 1 has changed and page 0 equals it, so both show the new label.
        EXPECT_EQ(F7Caption(0), F7Caption(1));
    });
}

TEST_F(ProgramTest, CalibrateTogglesTheTone) {
    RunStarted([&] {
        f::Calibrate();
        f::Calibrate();
        EXPECT_FALSE(cal);
        const auto& tones = ToneLog::Entries();
        // The two tones are counted from the end, as the log may hold earlier ones. size() is
        // unsigned, so with fewer than two entries size() - 2 would wrap to a huge index.
        ASSERT_GE(tones.size(), 2u);
        EXPECT_EQ(tones[tones.size() - 2].hz, 1000);
        // Switching the tone off is logged as 0 Hz.
        EXPECT_EQ(tones.back().hz, 0);
    });
}

TEST_F(ProgramTest, BiasHasNoLimit) {
    RunStarted([&] {
        DCbiasX = 0;
        f::BumpBiasDn();
        EXPECT_EQ(DCbiasX, -1);
        // Nothing holds the value at 0 or at 255: -1 less 128 reads as -129, and further down 301
        // less 128 as 173.
        EXPECT_EQ(p[11], "-129");
        DCbiasX = 300;
        f::BumpBiasUp();
        EXPECT_EQ(p[11], "173");
    });
}

// The clock nudges never carry into the next field.
struct BumpCase {
    Time at;
    // 0 and 1 nudge the seconds, 2 and 3 the minutes, 4 and 5 the hours; the even index goes down
    // and the odd one up.
    std::int16_t index;
    Time expected;
};

class BumpTimeTest : public ProgramTest, public ::testing::WithParamInterface<BumpCase> {};

TEST_P(BumpTimeTest, ChangesOneFieldWithoutCarry) {
    const BumpCase& c = GetParam();
    // Hundredths of 42 rather than 0, so that a nudge which reset them would be noticed.
    Dos::SetTime(c.at.h, c.at.m, c.at.s, 42);
    NewTimeWritten = false;
    f::BumpTime(c.index);
    std::uint16_t h = 0, m = 0, s = 0, sec100 = 0;
    Dos::GetTime(h, m, s, sec100);
    EXPECT_EQ((Time{h, m, s}), c.expected);
    EXPECT_EQ(sec100, 42) << "hundredths unchanged";
    EXPECT_TRUE(NewTimeWritten);
}

// Minutes and hours wrap within their own field: 12:59:30 with index 3 becomes 12:00:30. Seconds
// stop at their ends instead, so 59 with index 1 stays 59 and 0 with index 0 stays 0.
INSTANTIATE_TEST_SUITE_P(Clock, BumpTimeTest,
                         ::testing::Values(BumpCase{{12, 59, 30}, 3, {12, 0, 30}},
                                           BumpCase{{12, 0, 30}, 2, {12, 59, 30}}, BumpCase{{12, 0, 0}, 0, {12, 0, 0}},
                                           BumpCase{{12, 0, 59}, 1, {12, 0, 59}}, BumpCase{{12, 0, 59}, 0, {12, 0, 58}},
                                           BumpCase{{12, 0, 0}, 1, {12, 0, 1}}, BumpCase{{23, 10, 10}, 5, {0, 10, 10}},
                                           BumpCase{{0, 10, 10}, 4, {23, 10, 10}},
                                           BumpCase{{12, 59, 59}, 1, {12, 59, 59}}),
                         [](const auto& info) {
                             const BumpCase& c = info.param;
                             // The index belongs in the name because a time can occur twice:
                             // 12:00:59 is tried with both 0 and 1.
                             return "At" + std::to_string(c.at.h) + "_" + std::to_string(c.at.m) + "_" +
                                    std::to_string(c.at.s) + "_index" + std::to_string(c.index);
                         });

class MixerTest : public ProgramTest {
protected:
    // Set in the constructor, so the command is in the configuration before RunStarted starts the
    // program.
    MixerTest() { config.mixer = "touch mixer-ran"; }
};

TEST_F(MixerTest, AltMinusRunsTheMixerAndRedrawsTheScreen) {
    RunStarted([&] {
        LineCnt = 100;
        Key("Alt-minus");
        f::serviceKybdCmd();
        // The command names the file without a path, so finding it in Dir() also shows that the
        // mixer was run from that directory.
        EXPECT_TRUE(std::filesystem::exists(Dir() / "mixer-ran"));
        EXPECT_TRUE(Screen::GraphicsMode());
        EXPECT_EQ(LineCnt, -1);
    });
}

}  // namespace
