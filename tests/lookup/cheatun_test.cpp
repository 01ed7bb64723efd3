// SPDX-License-Identifier: GPL-3.0-or-later
// The call lookup: which call signs a pattern finds, the list readers on
// hostile files, the slots and their colours, paging and the dialog's ways out.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <string>

#include "engine/FFTUn.h"
#include "lookup/cheatun.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"
#include "support/PngRead.h"
#include "support/ProgramState.h"

namespace {

// The fragments of a pattern as the dialog makes them from what was typed.
void SetPattern(const std::string& typed) {
    cheatun::origcall = typed + " ";
    cheatun::s2 = cheatun::origcall;
    cheatun::group1 = "";
    cheatun::group2 = "";
    cheatun::group3 = "";
    cheatun::group4 = "";
    if (Rtl::Pos(" ", cheatun::s2) > 0) cheatun::Ck4spaces();
    else cheatun::group1 = cheatun::s2;
}

bool Matches(const std::string& typed, const std::string& call) {
    SetPattern(typed);
    cheatun::call = call;
    cheatun::CallCompare();
    return cheatun::good;
}

struct MatchCase {
    const char* typed;
    const char* call;
    bool found;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << "'" << c.typed << "' in " << c.call; }

class Pattern : public ::testing::TestWithParam<MatchCase> {
protected:
    void SetUp() override { korvel_test::ResetProgramState(); }
};

TEST_P(Pattern, FindsCallsHoldingEveryFragment) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(Matches(c.typed, c.call), c.found);
    EXPECT_EQ(cheatun::callcnt, c.found ? 0 : -1) << "only a match counts";
    EXPECT_EQ(cheatun::Det1, c.found);
}

INSTANTIATE_TEST_SUITE_P(Cases, Pattern,
                         ::testing::Values(MatchCase{"K1", "K1ABC", true}, MatchCase{"1AB", "K1ABC", true},
                                           MatchCase{"BC", "K1ABC", true}, MatchCase{"CB", "K1ABC", false},
                                           MatchCase{"K1 BC", "K1ABC", true}, MatchCase{"BC K1", "K1ABC", true},
                                           MatchCase{"K1 XY", "K1ABC", false},
                                           MatchCase{"1A AB", "K1ABC", true},  // overlapping
                                           MatchCase{"K1", "k1abc", false},    // a lower-case call is never found
                                           MatchCase{" K1", "K1ABC", false}, MatchCase{"", "K1ABC", false},
                                           MatchCase{"K1  BC", "K1ABC", true},       // an empty fragment asks nothing
                                           MatchCase{"A B C D E", "ABCDXYZ", true},  // a fifth fragment is dropped
                                           MatchCase{"A B C E", "ABCDXYZ", false}));

TEST(Fragments, SplitAtBlanksAndCut) {
    korvel_test::ResetProgramState();
    SetPattern("ABCDEFGHIJK");  // eleven characters: no closing blank, ten kept
    EXPECT_EQ(cheatun::group1, "ABCDEFGHIJ");
    SetPattern("W1 ABCDEFG");
    EXPECT_EQ(cheatun::group1, "W1");
    EXPECT_EQ(cheatun::group2, "ABCDEF") << "later fragments keep six characters";
    // Eleven characters with a blank: the closing blank is cut, and the
    // last fragment goes with it.
    SetPattern("W1 ABCDEFGH");
    EXPECT_EQ(cheatun::group1, "W1");
    EXPECT_EQ(cheatun::group2, "");
    SetPattern("W1 AB Q Z9");
    EXPECT_EQ(cheatun::group3, "Q");
    EXPECT_EQ(cheatun::group4, "Z9");
}

// Pattern entry, key by key, as the dialog keeps and shows it.
struct EntryCase {
    const char* name;
    const char* script;  // script lines typed into the entry box
    const char* origcall;
    const char* displaycall;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class Entry : public GraphicsProgramTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(Entry, KeepsThePatternAndShowsIt) {
    const EntryCase& c = GetParam();
    PlayScript(c.script);
    cheatun::ListPartial();
    EXPECT_EQ(cheatun::origcall, c.origcall);
    EXPECT_EQ(cheatun::displaycall, c.displaycall);
    EXPECT_EQ(cheatun::done, std::string(c.name) == "EscLeaves");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Entry,
    ::testing::Values(EntryCase{"BlankShownAsUnderscore", "type K1 AB\nkey Enter\n", "K1 AB ", "K1_AB"},
                      EntryCase{"LowerCaseTypedUpper", "type k1ab\nkey Enter\n", "K1AB ", "K1AB"},
                      EntryCase{"ElevenKeepTenShown", "type ABCDEFGHIJK\nkey Enter\n", "ABCDEFGHIJK", "ABCDEFGHIJ"},
                      EntryCase{"BackspaceTakesTheLast", "type K1X\nkey Backspace\ntype A\nkey Enter\n", "K1A ", "K1A"},
                      EntryCase{"OtherKeysIgnored", "type %K[1\nkey Tab\nkey Enter\n", "K1 ", "K1"},
                      EntryCase{"EscLeaves", "type K1\nkey Esc\n", " ", "K1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Searches on a started screen, with the lists in the current directory.
class Search : public GraphicsProgramTest {
protected:
    void Write(const char* name, const std::string& bytes) { std::ofstream(Dir() / name, std::ios::binary) << bytes; }
    // Draws the dialog and runs one search of EME.WS (or zorva.txt when it
    // is missing), with `keys` queued for the pauses and the end.
    void RunSearch(const std::string& typed, const std::string& keys = "x") {
        cheatun::Setthings();
        cheatun::MakeDialog();
        SetPattern(typed);
        Type(keys);
        cheatun::compareEME_WS();
        if (!cheatun::FirstChoice) cheatun::compareZORVA();
    }
    // The colours drawn in a slot's cell, background left out.
    std::set<int> Ink(int slot) {
        static const int xs[] = {14, 110, 183, 256, 329, 402};
        int col = slot < 5 ? 0 : (slot - 5) / 7 + 1;
        int y = slot < 5 ? 29 + 9 * slot : 9 * slot - (col == 5 ? 287 : 34 + 63 * (col - 1));
        std::set<int> colours;
        for (int yy = y + 2; yy <= y + 7; ++yy)
            for (int x = xs[col] + 1; x < xs[col] + 60; ++x) {
                int c = korvel_test::PixelOnPage(0, x, yy);
                if (c != Graph::LightGray && c != Graph::Black && c != Graph::White) colours.insert(c);
            }
        return colours;
    }
};

// A list whose lines are hostile to a reader; every case must end with the
// calls a plain reading of the text finds.
struct HostileCase {
    const char* name;
    std::string bytes;
    std::int16_t matches;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileList : public Search, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileList, IsSearchedToItsEnd) {
    const HostileCase& c = GetParam();
    Write("EME.WS", c.bytes);
    RunSearch("K1");
    EXPECT_TRUE(cheatun::FirstChoice);
    EXPECT_EQ(cheatun::callcnt, c.matches) << "matches, then the end marker's slot";
    EXPECT_EQ(cheatun::Det1, c.matches > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileList,
    ::testing::Values(HostileCase{"Empty", "", 0}, HostileCase{"NoFinalLineEnd", "K1AAA\r\nK1BBB", 2},
                      HostileCase{"LfOnly", "K1AAA\nW2X\nK1BBB\n", 2},
                      HostileCase{"CrLf", "K1AAA     JOHN\r\nW2X\r\nK1BBB\r\n", 2},
                      HostileCase{"BlanksInTheField", " K 1 A A  x K1ZZZ\n", 1},
                      HostileCase{"CallPastTenCharacters", "          K1AAA\n", 0},
                      HostileCase{"TenCharacterCall", "ABCDEFGHK1\r\n", 1},
                      HostileCase{"VeryLongLine", "K1AAA" + std::string(200000, 'Q') + "K1\nK1BBB\n", 2},
                      HostileCase{"NulAndBinary", std::string("K1\0AA\n\xff\xfe\x80K1\n\x01\x02\n", 15), 2},
                      HostileCase{"CtrlZEndsTheText", "K1AAA\n\x1aK1BBB\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Random bytes with calls among them: the reader never fails, and finds what
// splitting the bytes into lines finds.
TEST_F(Search, RandomBytesAreReadLikeText) {
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        std::string bytes;
        std::int16_t expected = 0;
        for (int line = 0; line < 30; ++line) {
            if (rng() % 3 == 0) {
                bytes += "Q7" + std::to_string(line);
                ++expected;
            } else {
                for (int n = static_cast<int>(rng() % 120); n > 0; --n) {
                    char b = static_cast<char>(rng() % 256);
                    if (b == '\x1a' || b == '\r' || b == '\n' || b == 'Q') b = '.';
                    bytes += b;
                }
            }
            bytes += rng() % 2 ? "\r\n" : "\n";
        }
        Write("EME.WS", bytes);
        korvel_test::ResetProgramState();
        RunSearch("Q7");
        ASSERT_EQ(cheatun::callcnt, expected) << "round " << round;
    }
}

TEST_F(Search, WorkedCallsInCyanOthersInRed) {
    Write("EME.WS", "K1AAA\nK1BBB\nW2K1C\n");
    Write("WORKED.TXT", "W9ZZZ\r\nK1BBB\r\nK1AAA \r\n");  // a trailing blank is another line
    RunSearch("K1");
    EXPECT_EQ(Ink(0), std::set<int>{Graph::Red});
    EXPECT_EQ(Ink(1), std::set<int>{Graph::LightCyan});
    EXPECT_EQ(Ink(2), std::set<int>{Graph::Red});
    EXPECT_EQ(Ink(3), std::set<int>{Graph::Red}) << "-file end-";
    EXPECT_TRUE(Ink(4).empty());
    EXPECT_FALSE(cheatun::WrkdOpen) << "closed after the search";
}

TEST_F(Search, WithoutAWorkedListEveryMatchIsRed) {
    Write("EME.WS", "K1AAA\nK1BBB\n");
    RunSearch("K1");
    EXPECT_EQ(Ink(0), std::set<int>{Graph::Red});
    EXPECT_EQ(Ink(1), std::set<int>{Graph::Red});
}

TEST_F(Search, ZorvaFieldsWhenEmeWsIsMissing) {
    // Three calls on a short last line without a line end; the lower-case one is not found.
    Write("zorva.txt", "K1AAA     W2BBB     k1ccc     \r\nK1DDD     X5K1E     K1F");
    RunSearch("K1");
    EXPECT_TRUE(cheatun::FirstChoice);
    EXPECT_EQ(cheatun::callcnt, 4);
    EXPECT_FALSE(cheatun::done);
    EXPECT_EQ(Ink(3), std::set<int>{Graph::Red}) << "K1F, the last field";
}

TEST_F(Search, EmptyPatternEndsInTheFirstSlot) {
    Write("EME.WS", "K1AAA\n");
    RunSearch("");
    EXPECT_EQ(cheatun::callcnt, 0);
    EXPECT_FALSE(cheatun::Det1);
    EXPECT_FALSE(Ink(0).empty()) << "-file end-";
}

// 45 matches: a page of 39, "...", then 40 to 45 in slots 0-5 and the end in 6.
TEST_F(Search, FortyFiveMatchesPageAfterThirtyNine) {
    std::string list;
    for (int i = 0; i < 45; ++i) list += "K1A" + std::to_string(10 + i) + "\n";
    Write("EME.WS", list);
    // The screen at the page's pause: slot 39 holds "..." alone, not the 40th under it.
    PlayScript("wait 0.1\nsnapshot pause.png\nkey x\nkey x\n");
    RunSearch("K1", "");
    korvel_test::Picture pause;
    ASSERT_TRUE(korvel_test::ReadPng((Dir() / "pause.png").string(), pause));
    int ink_right_of_dots = 0;
    for (int y = 64 + 2; y <= 64 + 7; ++y)
        for (int x = 402 + Graph::TextWidth("...") + 1; x < 462; ++x) ink_right_of_dots += pause.At(x, y) == Graph::Red;
    EXPECT_EQ(ink_right_of_dots, 0);
    EXPECT_EQ(cheatun::callcnt, 6);
    for (int slot = 0; slot <= 6; ++slot) EXPECT_FALSE(Ink(slot).empty()) << slot;
    for (int slot = 7; slot <= 39; ++slot) EXPECT_TRUE(Ink(slot).empty()) << slot;
}

TEST_F(Search, EscAtThePageStopsTheSearch) {
    std::string list;
    for (int i = 0; i < 45; ++i) list += "K1A" + std::to_string(10 + i) + "\n";
    Write("EME.WS", list);
    RunSearch("K1", "\x1b");
    EXPECT_TRUE(cheatun::done);
    EXPECT_EQ(cheatun::callcnt, 0) << "no end marker after Esc";
    EXPECT_TRUE(Ink(1).empty());
}

// The whole dialog: the screen under it comes back, and the ways out.
class Dialog : public ProgramTest {};

TEST_F(Dialog, NeitherListClosesAfterOnePass) {
    RunStarted([&] {
        const std::uint64_t page = korvel_test::PageHash(0);
        Type("K1");
        Key("Enter");
        cheatun::start();
        EXPECT_EQ(korvel_test::PageHash(0), page);
        EXPECT_FALSE(cheatun::FirstChoice);
        EXPECT_EQ(Graph::GetColor(), Graph::LightGray);
        Graph::ViewPortType viewport{};
        Graph::GetViewSettings(viewport);
        EXPECT_EQ(viewport.y1, 80) << "the waterfall viewport";
    });
}

TEST_F(Dialog, BackspaceAsksForANewPatternEscLeaves) {
    RunStarted([&] {
        std::ofstream(Dir() / "EME.WS") << "K1AAA\nW2BBB\n";
        Type("K1");
        Key("Enter");
        Key("Backspace");  // at "-file end-": a new pattern
        Type("W2");
        Key("Enter");
        Key("Esc");
        cheatun::start();
        EXPECT_EQ(cheatun::origcall, "W2 ");
        EXPECT_EQ(cheatun::callcnt, 1);
    });
}

// The F key and the Find button open it; after it the pointer is back,
// capture runs and a grey line marks the row where the waterfall paused.
TEST_F(Dialog, FKeyAndFindButtonOpenItOverTheRunScreen) {
    for (const bool button : {false, true}) {
        korvel_test::ResetProgramState();
        RunStarted([&] {
            std::ofstream(Dir() / "EME.WS") << "K1ABC\n";
            for (int i = 0; i < 12; ++i) f::RunLoopPass();
            const std::uint64_t header = korvel_test::PageHash(0);
            Varibl::MouseFlg = button ? 0x4000 : 0;
            if (!button) Type("f");
            Type("K1");
            Key("Enter");
            Key("Esc");
            if (button) f::serviceClick();
            else f::serviceKybdCmd();
            EXPECT_FALSE(Crt::KeyPressed()) << "the dialog read every key";
            EXPECT_EQ(cheatun::origcall, "K1 ");
            EXPECT_EQ(cheatun::callcnt, 1) << "one match and the end marker";
            EXPECT_NE(FFTUn::DMASelector, 0) << "capture restarted";
            EXPECT_EQ(Mouse::MouseState, 0) << "pointer shown again";
            for (int x : {0, 320, 639})
                EXPECT_EQ(korvel_test::PixelOnPage(0, x, 80 + Varibl::LineCnt), Graph::LightGray) << button;
            EXPECT_NE(korvel_test::PageHash(0), header) << "only the line is new";
            Graph::SetColor(Graph::Black);
            Graph::Line(0, Varibl::LineCnt, 639, Varibl::LineCnt);
            EXPECT_EQ(korvel_test::PageHash(0), header) << "the screen under the dialog is back";
        });
    }
}

}  // namespace
