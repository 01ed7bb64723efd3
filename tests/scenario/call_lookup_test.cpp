// SPDX-License-Identifier: GPL-3.0-or-later
// The call lookup in the real program, run headless: F, a fragment and
// Enter list the matching calls of EME.WS, the worked ones in light cyan;
// Esc gives the run screen back and the waterfall goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "platform/Graph.h"
#include "support/PngRead.h"
#include "support/ScriptedRun.h"
#include "support/Subprocess.h"
#include "support/TempDir.h"

namespace {

using korvel_test::Picture;

class CallLookup : public ScriptedRun {
protected:
    CallLookup() : ScriptedRun("korvel-call-lookup") {}
    void Run(const std::string& script) {
        const korvel_test::ProcessResult r = Play(script);
        ASSERT_FALSE(r.timed_out);
        ASSERT_EQ(r.exit_code, 0) << r.err;
    }
};

// The text colours in a rectangle, the panel's grey, black and white left out.
std::set<int> Ink(const Picture& p, int x1, int y1, int x2, int y2) {
    std::set<int> colours;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const int c = p.At(x, y);
            if (c != Graph::LightGray && c != Graph::Black && c != Graph::White) colours.insert(c);
        }
    return colours;
}

// Slots 0-4 under the entry box, nine rows apart from y 29.
std::set<int> Slot(const Picture& p, int slot) { return Ink(p, 15, 29 + 9 * slot + 2, 80, 29 + 9 * slot + 7); }

TEST_F(CallLookup, FragmentAndEnterListMatchesInBothColours) {
    std::ofstream(dir_.Path() / "EME.WS") << "K1ABC     JOE   FN42\r\nG3XYZ     ANN\r\nW2K1X\r\nK1ZZZ     SAM\r\n";
    std::ofstream(dir_.Path() / "WORKED.TXT") << "K1ZZZ\r\n";
    // The default settings with the level meter off: its moving bars sit under the dialog.
    std::ofstream(dir_.Path() / "CONFIG.KVL")
        << "\r\n\r\n\r\nOFF\r\nC\r\n\r\nON\r\n0\r\n\r\nOFF\r\n-28\r\n20\r\nON\r\n150\r\n";
    Run("wait 5\nsnapshot before.png\ntype f\nwait 0.7\ntype K1\nkey Enter\nwait 0.2\nsnapshot found.png\n"
        "key Esc\nwait 0.05\nsnapshot after.png\nwait 3\nsnapshot later.png\nquit\n");
    const Picture before = Shot("before.png"), found = Shot("found.png"), after = Shot("after.png");

    // The dialog over the top left: the raised grey panel, "K1" typed in red.
    EXPECT_EQ(found.At(0, 0), Graph::White);
    EXPECT_EQ(found.At(482, 80), Graph::White);
    EXPECT_EQ(found.At(300, 50), Graph::LightGray);
    EXPECT_EQ(Ink(found, 11, 11, 95, 19), std::set<int>{Graph::Red});
    // K1ABC and W2K1X in red, K1ZZZ worked in light cyan, then "-file end-".
    EXPECT_EQ(Slot(found, 0), std::set<int>{Graph::Red});
    EXPECT_EQ(Slot(found, 1), std::set<int>{Graph::Red});
    EXPECT_EQ(Slot(found, 2), std::set<int>{Graph::LightCyan});
    EXPECT_FALSE(Slot(found, 3).empty());
    EXPECT_TRUE(Slot(found, 4).empty());
    EXPECT_TRUE(Ink(found, 110, 11, 470, 75).empty()) << "four matches fill no other column";

    // Closed: the panel and the rows under it are back, and no dialog ink is left.
    EXPECT_NE(after.At(300, 50), Graph::LightGray);
    EXPECT_EQ(korvel_test::Region(after, 0, 0, 100, 20), korvel_test::Region(before, 0, 0, 100, 20));
    EXPECT_EQ(korvel_test::Region(after, 0, 80, 482, 85), korvel_test::Region(before, 0, 80, 482, 85));
}

// A list without line ends is one line: only its first 80 characters are
// held, the rest is read past. A 512 MB list (sparse, mostly NUL bytes) is
// searched in the resident memory of a short one.
TEST_F(CallLookup, AListWithoutLineEndsCostsNoMemory) {
    const std::string script =
        "wait 2\ntype f\nwait 0.5\ntype K1\nkey Enter\nwait 2\nsnapshot found.png\nkey Esc\nwait 1\nquit\n";
    std::ofstream(dir_.Path() / "EME.WS") << "K1ABC\r\nG3XYZ\r\n";
    const korvel_test::ProcessResult small = Play(script);
    ASSERT_EQ(small.exit_code, 0) << small.err;
    const Picture small_found = Shot("found.png");

    std::ofstream(dir_.Path() / "EME.WS", std::ios::trunc) << "K1ABC";
    std::filesystem::resize_file(dir_.Path() / "EME.WS", 512u << 20);
    const korvel_test::ProcessResult big = Play(script);
    ASSERT_FALSE(big.timed_out);
    ASSERT_EQ(big.exit_code, 0) << big.err;
    EXPECT_LT(big.max_rss_kb, small.max_rss_kb + 16 * 1024) << "a normal run took " << small.max_rss_kb << " kB";
    // The one call the list holds is listed, "-file end-" after it, as for the short list.
    const Picture found = Shot("found.png");
    EXPECT_EQ(Slot(found, 0), std::set<int>{Graph::Red});
    EXPECT_EQ(korvel_test::Region(found, 15, 40, 80, 47), korvel_test::Region(small_found, 15, 40, 80, 47))
        << "-file end-";
    EXPECT_EQ(Slot(found, 2), std::set<int>{});
}

}  // namespace
