// SPDX-License-Identifier: GPL-3.0-or-later
// The S/N readout and history trace, the S/N task's menu, choices and
// ranges, and the mean's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/MenuSt.h"
#include "engine/FFTUn.h"
#include "measure/dbscale.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/machine/Script.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

using namespace Varibl;
using korvel_test::PixelOnPage;

// The pixels of a screen rectangle of page 0, row after row.
std::vector<int> Area(int x1, int y1, int x2, int y2, int page = 0) {
    // Both corners are included, so a rectangle from 580,41 to 602,48 gives 23 times 8 values. The
    // list keeps no width, so comparing two areas means something only when both have the same
    // shape.
    std::vector<int> pixels;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) pixels.push_back(PixelOnPage(page, x, y));
    return pixels;
}

int CountColour(const std::vector<int>& pixels, int colour) {
    int n = 0;
    for (int p : pixels) n += p == colour;
    return n;
}

// The readout box as it looks with `text` centred in it, drawn on page 1.
std::vector<int> ReadoutWith(std::string_view text) {
    // Page 1 serves as scratch, so the readout under test on page 0 stays untouched. The active
    // page goes back to 0 before the return, but the viewport, text style, justification and
    // yellow colour set here stay in force for the caller.
    Graph::SetActivePage(1);
    // With clipping on, a text wider than the 23 columns loses both ends: "12345" in the 8-pixel
    // font needs 40. Point 11,4 below is the middle of this viewport, not of the screen.
    Graph::SetViewPort(580, 41, 602, 48, true);
    Graph::ClearViewPort();
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::SetColor(Graph::Yellow);
    Graph::OutTextXY(11, 4, text);
    Graph::SetActivePage(0);
    return Area(580, 41, 602, 48, 1);
}

class SNReadout : public ProgramTest {};

TEST_F(SNReadout, NormalModeShowsTheTextOrQuestionMarksPeakModeHoldsTheHighest) {
    RunStarted([&] {
        HistoryMode = false;
        Graph::SetColor(Graph::Yellow);
        struct Step {
            bool peak;
            const char* sn;
            const char* shown;
        };
        for (const Step& s : {Step{false, " 7", " 7"}, Step{false, "1234", "1234"}, Step{false, "12345", "??"},
                              Step{true, " 5", " 5"}, Step{true, "12", "12"}, Step{true, " 3", "12"},
                              Step{true, "12345", "12345"}, Step{true, "-40", "12345"}}) {
            peak = s.peak;
            StringSN = s.sn;
            dbscale::WriteSN();
            EXPECT_EQ(Area(580, 41, 602, 48), ReadoutWith(s.shown)) << "S/N " << s.sn << " peak " << s.peak;
        }
        EXPECT_EQ(oldval, 12345);
        EXPECT_EQ(dbscale::oldpeak.str(), "12345");
    });
}

TEST_F(SNReadout, HistoryBarsOrTrace) {
    RunStarted([&] {
        // Bars: one a line from the right edge, reference dots on every line; a
        // negative S/N is a bar of one pixel.
        lvlHistory = true;
        LineCnt = 10;
        dbscale::siglvl("25");
        EXPECT_EQ(PixelOnPage(0, 614, 90), Graph::LightCyan);
        EXPECT_EQ(PixelOnPage(0, 613, 90), Graph::Black);
        for (int x : {609, 619, 629}) EXPECT_EQ(PixelOnPage(0, x, 90), Graph::LightGray) << x;
        LineCnt = 11;
        dbscale::siglvl("-4");
        EXPECT_EQ(PixelOnPage(0, 639, 91), Graph::LightCyan);
        EXPECT_EQ(PixelOnPage(0, 638, 91), Graph::Black);

        // Trace: from the last value to this one, yellow dots only every tenth line.
        lvlHistory = false;
        dbscale::lastSN = 5;
        LineCnt = 12;
        dbscale::siglvl("15");
        EXPECT_EQ(CountColour(Area(624, 92, 634, 92), Graph::LightCyan), 11);
        EXPECT_EQ(PixelOnPage(0, 623, 92), Graph::Black);
        EXPECT_EQ(PixelOnPage(0, 629, 92), Graph::LightCyan) << "no dot off the tenth lines";
        EXPECT_EQ(dbscale::lastSN, 15);
        LineCnt = 20;
        dbscale::siglvl("15");
        EXPECT_EQ(PixelOnPage(0, 609, 100), Graph::Yellow);
        EXPECT_EQ(PixelOnPage(0, 624, 100), Graph::LightCyan);
    });
}

TEST(MeanText, TruncatedAndCutToTwoCharacters) {
    struct Case {
        long double sum;
        std::int16_t count;
        const char* text;
    };
    // Division drops the fraction towards zero, so -7/2 = -3.5 gives -3 and 25.8/2 = 12.9 gives
    // 12. Only then is the number cut to two characters, a minus sign included: -12 becomes "-1"
    // and 300/3 = 100 becomes "10". A mean of -0.5 gives "0" without a sign.
    for (const Case& c : {Case{-7, 2, "-3 db"}, Case{25.8L, 2, "12 db"}, Case{-12, 1, "-1 db"}, Case{0, 3, "0 db"},
                          Case{300, 3, "10 db"}, Case{-1, 2, "0 db"}})
        EXPECT_EQ(dbscale::MeanText(c.sum, c.count), c.text) << c.sum << "/" << c.count;
}

// The mean of lines start..endof only, in its box, until a key.
TEST_F(SNReadout, DoTheAvgShowsTheMeanOfTheRangeOnly) {
    RunStarted([&] {
        SNbins.fill(100);
        SNbins[4] = -3;
        SNbins[5] = -4;
        dbscale::start = 4;
        dbscale::endof = 5;
        Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
        Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
        // Down arrives as two codes, a zero and then the scan code. Reading only the first would
        // leave the second behind as a key for the next prompt.
        PlayScript("key Down\n");
        dbscale::DoTheAvg();
        EXPECT_FALSE(Crt::KeyPressed()) << "both codes of the key read";
        const auto shown = Area(556, 41, 621, 70);
        // The same text drawn on page 1 over the same box.
        Graph::SetActivePage(1);
        // The bar is one pixel larger on each side than the area compared, so its outer edge takes
        // no part in the comparison.
        MenuSt::MakeBar(555, 40, 622, 71, 0);
        // The text position below is in screen coordinates, so the viewport has to start at 0,0.
        // No font is set again here: the text uses the one in force after the call.
        Graph::SetViewPort(0, 0, 639, 349, false);
        Graph::SetColor(Graph::Blue);
        Graph::OutTextXY(564, 49, "-3 db");
        Graph::SetActivePage(0);
        EXPECT_EQ(shown, Area(556, 41, 621, 70, 1));
    });
}

// The task run whole with a script of the operator's input.
class SNTask : public ProgramTest {
protected:
    // Every way through the task is checked here for the same end state, capture running and the
    // pointer shown, so the tests below look only at what their own choice changes.
    void Task(const std::string& script) {
        Mouse::SetMouseArea(0, 0, 639, 349);
        PlayScript(script);
        dbscale::SNtask();
        EXPECT_NE(FFTUn::DMASelector, 0) << "capture runs again";
        EXPECT_EQ(Mouse::MouseState, 0) << "pointer shown";
    }
};

// The keys are the whole script for one run of the task, and tn is the row that must be chosen at
// its end.
struct KeyChoice {
    const char* name;
    const char* keys;
    std::int16_t tn;
};

void PrintTo(const KeyChoice& c, std::ostream* os) { *os << c.name; }

class MenuKeys : public SNTask, public ::testing::WithParamInterface<KeyChoice> {};

TEST_P(MenuKeys, UpAndDownWrapAroundTheRows) {
    const KeyChoice& c = GetParam();
    RunStarted([&] {
        Task(c.keys);
        EXPECT_EQ(dbscale::tn, c.tn);
        // The script must be used up, so a menu that closed before the final Enter fails even if
        // it left the right row in tn.
        EXPECT_TRUE(Script::Finished());
    });
}

// The menu opens on row 1, Peak. Below it come 2 Average, 3 Normal, 4 band limits and 0 Exit, and
// Up from Peak wraps to Exit. Plain P and H have the same codes as the second bytes of Down and
// Up, so they move as well: three P go from 1 to 4 and H goes back to 3.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeys,
    ::testing::Values(KeyChoice{"EnterTakesPeak", "key Enter\n", 1},
                      KeyChoice{"UpOnPeakIsExit", "key Up\nkey Enter\n", 0},
                      KeyChoice{"DownOnExitIsPeak", "key Up\nkey Down\nkey Enter\n", 1},
                      KeyChoice{"FourDownsIsExit", "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\n", 0},
                      KeyChoice{"PlainLettersHAndP", "key P\nkey P\nkey P\nkey H\nkey Enter\n", 3},
                      KeyChoice{"OtherKeysStay", "key x\nkey Esc\nkey Up\nkey Up\nkey Enter\n", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SNTask, AClickOutsideTheRowsIsExitAndPutsTheScreenBack) {
    RunStarted([&] {
        LineCnt = 100;  // the current-line marker goes to row 180
        // This rectangle covers the menu rows below Peak. It is taken before the task, so equality
        // afterwards proves that what the menu covered was put back.
        const auto before = Area(555, 50, 627, 88);
        Task("wait 0.1\nclick left 300 200\n");
        EXPECT_EQ(dbscale::tn, 0);
        EXPECT_FALSE(peak);
        EXPECT_EQ(Area(555, 50, 627, 88), before);
    });
}

TEST_F(SNTask, ClickRowsChooseByTheirBands) {
    RunStarted([&] {
        struct Case {
            int x, y;
            std::int16_t tn;
        };
        // A row answers from column 557 to 622, both included; 556 and 623 are already Exit. Peak
        // still answers at y 49, Average from 52 to 58, Normal from 61 to 67 and band limits from
        // 69 to 75. A click in a gap, such as y 50 or 68, is Exit too.
        for (const Case& c : {Case{557, 43, 1}, Case{622, 49, 1}, Case{560, 50, 0}, Case{560, 52, 2}, Case{560, 58, 2},
                              Case{560, 61, 3}, Case{560, 67, 3}, Case{560, 68, 0}, Case{560, 69, 4}, Case{560, 75, 4},
                              Case{560, 78, 0}, Case{556, 45, 0}, Case{623, 45, 0}}) {
            Mouse::ClickMouseX = static_cast<std::int16_t>(c.x);
            Mouse::ClickMouseY = static_cast<std::int16_t>(c.y);
            // The call is made directly, without the menu loop, so the click it is to serve must
            // be posted by hand. It has to clear the flag again, or the same click would be served
            // twice.
            Mouse::MouseClicked = true;
            // No row has the number 9, so a result of 0 must have been written by the call and
            // cannot be left over from the case before.
            dbscale::tn = 9;
            dbscale::ServiceClick();
            EXPECT_EQ(dbscale::tn, c.tn) << c.x << "," << c.y;
            EXPECT_FALSE(Mouse::MouseClicked);
        }
    });
}

// Peak on, then off: the hold resets each time and both pages carry the same caption.
TEST_F(SNTask, PeakTwiceTurnsTheHoldOffOnBothPages) {
    RunStarted([&] {
        // The hold starts at 30 so that the zeros expected below can only come from the reset.
        oldval = 30;
        dbscale::oldpeak = "30";
        Task("key Enter\n");
        EXPECT_TRUE(peak);
        EXPECT_EQ(oldval, 0);
        EXPECT_EQ(StringSN.str(), "0");
        // The waterfall changes the shown page when it scrolls. A caption drawn on one page only
        // would change back at the next flip, hence the comparison with page 1.
        const auto on = Area(555, 38, 580, 49);
        EXPECT_EQ(on, Area(555, 38, 580, 49, 1));
        EXPECT_GT(CountColour(on, Graph::LightRed), 0) << "the p mark";

        // The same choice toggles: with peak already on, Enter on the first row switches it off.
        Task("key Enter\n");
        EXPECT_FALSE(peak);
        const auto off = Area(555, 38, 580, 49);
        EXPECT_EQ(off, Area(555, 38, 580, 49, 1));
        EXPECT_EQ(CountColour(off, Graph::LightRed), 0);
        EXPECT_GT(CountColour(Area(574, 38, 580, 49), Graph::LightGray), 0) << "the = mark";
    });
}

TEST_F(SNTask, BndLimitDrawsTheLinesAndNormalTakesThemOffAgain) {
    RunStarted([&] {
        // Row 80 is left out: the task ends by drawing the current-line marker there.
        const auto left = Area(30, 81, 30, 334), right = Area(600, 81, 600, 334);
        // Three Downs from Peak reach row 4, the band limits; the two Downs further on reach row
        // 3, Normal.
        Task("key Down\nkey Down\nkey Down\nkey Enter\n");
        EXPECT_TRUE(bndlimit);
        // Dotted: four pixels in sixteen.
        EXPECT_EQ(CountColour(Area(30, 81, 30, 334), Graph::Yellow), 64);
        EXPECT_EQ(CountColour(Area(600, 81, 600, 334), Graph::White), 64);
        // Column 30 would read higher than 250, which belongs to column 0. Switching the lines on
        // therefore leaves the band and the lines apart until a click moves one of them.
        EXPECT_EQ(fq, 250) << "the band stays where clicks left it";
        EXPECT_EQ(fqoffset, 1550);
        Task("key Down\nkey Down\nkey Enter\n");  // Normal
        EXPECT_FALSE(bndlimit);
        EXPECT_EQ(Area(30, 81, 30, 334), left);
        EXPECT_EQ(Area(600, 81, 600, 334), right);
    });
}

// Average by keys: a range of lines, the mean shown until a key; the
// right-hand strip comes back whole.
struct KeyRange {
    const char* name;
    std::int16_t linecnt;
    const char* keys;  // after Average is chosen
    std::int16_t start, endof;
    bool mean;  // the mean waited for (and ate) the last key
};

void PrintTo(const KeyRange& r, std::ostream* os) { *os << r.name; }

class AverageByKeys : public SNTask, public ::testing::WithParamInterface<KeyRange> {};

TEST_P(AverageByKeys, RangeAndMean) {
    const KeyRange& r = GetParam();
    RunStarted([&] {
        LineCnt = r.linecnt;
        for (int j = 0; j <= 270; ++j) SNbins[static_cast<std::size_t>(j)] = static_cast<std::int16_t>(j % 30);
        // From column 600: the current-line marker the task ends with reaches 599.
        const auto strip = Area(600, 80, 639, 349);
        // The x is a probe. A shown mean waits for a key and takes it; when no mean is shown it is
        // still in the queue after the task, and KeyPressed tells the two apart.
        Task(std::string("key Down\nkey Enter\n") + r.keys + "key x\n");
        EXPECT_EQ(dbscale::start, r.start);
        EXPECT_EQ(dbscale::endof, r.endof);
        EXPECT_EQ(Crt::KeyPressed(), !r.mean) << "the key after the range";
        EXPECT_FALSE(average);
        EXPECT_EQ(Area(600, 80, 639, 349), strip);
        while (Crt::KeyPressed()) Crt::ReadKey();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, AverageByKeys,
    ::testing::Values(
        KeyRange{"DownsThenEnter", 20, "key Down\nkey Down\nkey Enter\nkey Down\nkey Enter\n", 2, 3, true},
        KeyRange{"HomeEndsTheStart", 20, "key PgDn\nkey Home\nkey PgDn\nkey Up\nkey Enter\n", 5, 9, true},
        KeyRange{"EndAboveStartMovesTheStart", 20, "key PgDn\nkey Enter\nkey Up\nkey Up\nkey Enter\n", 3, 3, true},
        KeyRange{"BeyondTheLastLine", 7, "key PgDn\nkey PgDn\nkey Enter\nkey PgDn\nkey Enter\n", 7, 7, true},
        KeyRange{"AboveTheFirstLine", 20, "key Down\nkey Enter\nkey Up\nkey Up\nkey Up\nkey Enter\n", 0, 0, true},
        KeyRange{"NoLineWritten", -1, "key Down\nkey Enter\nkey Down\nkey Enter\n", 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Average by the pointer: the menu answered with a click, then a drag.
struct PointerRange {
    // The start and end are compared only where a mean is expected; in the other cases the zeros
    // are just fillers.
    const char* name;
    std::int16_t linecnt;
    std::int16_t uverpos;  // left from a previous selection
    const char* drag;
    std::int16_t start, endof;
    bool mean;
};

void PrintTo(const PointerRange& r, std::ostream* os) { *os << r.name; }

class AverageByPointer : public SNTask, public ::testing::WithParamInterface<PointerRange> {};

TEST_P(AverageByPointer, RangeAndMean) {
    const PointerRange& r = GetParam();
    RunStarted([&] {
        LineCnt = r.linecnt;
        // The old start is a screen row, not a line number, and it matters only to the drag with
        // the right button, which sets the end alone.
        dbscale::Uverpos = r.uverpos;
        // From column 600: the current-line marker the task ends with reaches 599.
        const auto strip = Area(600, 80, 639, 349);
        // Point 560,55 lies in the Average band, rows 52 to 58, so this click does the work of
        // Down and Enter in the key tests.
        Task(std::string("click left 560 55\nwait 0.6\n") + r.drag + "wait 0.1\nkey x\n");
        Run_ms(300);  // without a mean the task is over before the key comes
        if (r.mean) {
            EXPECT_EQ(dbscale::start, r.start);
            EXPECT_EQ(dbscale::endof, r.endof);
        }
        EXPECT_EQ(Crt::KeyPressed(), !r.mean) << "the key after the range";
        EXPECT_EQ(Area(600, 80, 639, 349), strip);
        // The pointer must have its standard shape again on each way out, also when the range was
        // refused.
        EXPECT_EQ(Mouse::M.MouseGShape, Mouse::MouseStandard);
        while (Crt::KeyPressed()) Crt::ReadKey();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, AverageByPointer,
    ::testing::Values(PointerRange{"DragDown", 100, 0, "drag left 300 100 300 130\n", 20, 50, true},
                      PointerRange{"DragUpMovesTheStart", 100, 0, "drag left 300 150 300 120\n", 40, 40, true},
                      PointerRange{"BeyondTheLastLine", 30, 0, "drag left 300 100 300 300\n", 20, 30, true},
                      PointerRange{"OldStartKeptWithTheRightButton", 100, 100, "drag right 300 150 300 150\n", 20, 70,
                                   true},
                      PointerRange{"StartBelowTheLastLine", 50, 0, "drag left 300 200 300 300\n", 0, 0, false},
                      PointerRange{"NoLineWritten", -1, 0, "drag left 300 100 300 120\n", 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
