// SPDX-License-Identifier: GPL-3.0-or-later
// The selection box and the measuring box, driven with the pointer as the
// operator would: when a drag makes a box, its corners and save request,
// and the picture under it coming back exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "display/Frame.h"
#include "display/ScrnUn.h"
#include "platform/Graph.h"
#include "platform/machine/Script.h"
#include "pointer/Mouse.h"
#include "program/f.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

using korvel_test::PageHash;
using korvel_test::PixelOnPage;

class Box : public ProgramTest {
protected:
    // Holds the left button down at (x, y) as the pointer handler sees it,
    // then plays `then` (script text) while `run` serves the drag.
    template <typename F>
    void Drag(int x, int y, const std::string& then, F&& run) {
        MovePointer(x, y);
        Button(Mouse::MouseLeftButton, true);
        Mouse::ReadMouse();
        PlayScript(then);
        run();
        EXPECT_TRUE(Script::Finished());
    }
    // A drag from (x1, y1) over the given moves, released at the last.
    void SelectionDrag(int x1, int y1, const std::string& moves, std::int16_t tsk = 0) {
        Drag(x1, y1, moves + "wait 0.05\nrelease left\n", [tsk] { Frame::FrameMaker(tsk); });
    }
    // Something under the box to spoil: every pixel of the page coloured.
    static void PaintPattern() {
        Graph::SetViewPort(0, 0, 639, 349, true);
        for (std::int16_t y = 0; y <= 349; ++y)
            for (std::int16_t x = 0; x <= 639; ++x)
                Graph::PutPixel(x, y, static_cast<std::uint16_t>((x * 7 + y * 3) % 16));
    }
    static std::string Move(int x, int y) {
        return "wait 0.02\nmove " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
};

TEST_F(Box, FivePixelsDrawNothingSixDraw) {
    RunStarted([&] {
        PaintPattern();
        const std::uint64_t before = PageHash(0);
        SelectionDrag(300, 200, Move(305, 200) + Move(300, 205) + Move(295, 195));
        EXPECT_FALSE(Varibl::WasInFM);
        EXPECT_FALSE(Varibl::SaveWAV);
        EXPECT_EQ(PageHash(0), before) << "no outline";
        SelectionDrag(300, 200, Move(306, 200));
        EXPECT_TRUE(Varibl::WasInFM);
        EXPECT_TRUE(Varibl::rightbut) << "a drawn box counts as the offset's second click";
        EXPECT_NE(PageHash(0), before);
        Frame::ReplaceFinalWindow();
    });
}

// Above row 80 only a sideways move starts the box (the measuring mode's
// pointer may go there; MakeBox itself does not confine it).
TEST_F(Box, AboveRowEightyOnlyASidewaysMoveCounts) {
    RunStarted([&] {
        Mouse::SetMouseArea(0, 0, 639, 349);
        const struct {
            int x, y;
            bool box;
        } moves[] = {{300, 75, false}, {300, 79, false}, {300, 80, true}, {306, 70, true}};
        for (const auto& m : moves) {
            Varibl::WasInFM = false;
            Drag(300, 60, Move(m.x, m.y) + "wait 0.05\nrelease left\n", [] { Frame::MakeBox(); });
            EXPECT_EQ(Varibl::WasInFM, m.box) << m.x << "," << m.y;
            if (m.box) Frame::ReplaceFinalWindow();
        }
    });
}

TEST_F(Box, ElevenRowsApartAskToSaveTenDoNot) {
    RunStarted([&] {
        for (const auto& [bottom, save] : {std::pair{160, false}, std::pair{161, true}}) {
            SelectionDrag(300, 150, Move(350, bottom));
            EXPECT_EQ(Varibl::SaveWAV, save) << bottom;
            EXPECT_EQ(Varibl::WAVstart, 150);
            EXPECT_EQ(Varibl::WAVend, bottom);
            Frame::ReplaceFinalWindow();
        }
    });
}

// The drag's start stays fixed whichever way the pointer goes, and the
// pointer may rest: the box keeps its size.
TEST_F(Box, DraggingUpAndLeftPutsTheCornersInOrder) {
    RunStarted([&] {
        SelectionDrag(400, 250, Move(380, 240) + Move(350, 220) + Move(300, 200) + "wait 0.2\n");
        EXPECT_EQ(Frame::holdX, 300);
        EXPECT_EQ(Frame::holdY, 200);
        EXPECT_EQ(Frame::lastXX, 400);
        EXPECT_EQ(Frame::lastYY, 250);
        EXPECT_EQ(Varibl::WAVstart, 200);
        EXPECT_EQ(Varibl::WAVend, 250);
        EXPECT_TRUE(Varibl::SaveWAV);
        for (auto [x, y] : {std::pair{300, 200}, std::pair{400, 250}, std::pair{350, 200}, std::pair{300, 225},
                            std::pair{400, 225}, std::pair{350, 250}})
            EXPECT_EQ(PixelOnPage(0, x, y), Graph::LightGray) << x << "," << y;
        EXPECT_EQ(PixelOnPage(0, 350, 225), Graph::Black) << "an outline, not a filled box";
        Frame::ReplaceFinalWindow();
    });
}

// Every move puts back what the old outline covered; taking the last box
// off leaves the page exactly as it was.
TEST_F(Box, ThePictureUnderTheBoxComesBackExactly) {
    RunStarted([&] {
        PaintPattern();
        const std::uint64_t before = PageHash(0);
        SelectionDrag(200, 120, Move(260, 180) + Move(320, 300) + Move(150, 100) + Move(500, 340));
        EXPECT_NE(PageHash(0), before);
        Frame::ReplaceFinalWindow();
        EXPECT_EQ(PageHash(0), before);
        EXPECT_FALSE(Frame::s1.allocated() || Frame::s2.allocated() || Frame::s3.allocated() || Frame::s4.allocated());
    });
}

// The measuring box: boxes until one is drawn with the right button; the
// header band under them comes back and the corner readout stays.
TEST_F(Box, TheMeasuringBoxEndsOnARightClickAndPutsTheHeaderBack) {
    RunStarted([&] {
        PaintPattern();
        const std::uint64_t before = PageHash(0);
        PlayScript("wait 0.05\npress left 100 20\n" + Move(200, 150) + Move(250, 60) +
                   "wait 0.05\nrelease left\nwait 0.05\nclick right 300 100\n");
        Frame::FrameMaker(1);
        EXPECT_TRUE(Script::Finished()) << "the left box alone did not end it";
        EXPECT_EQ(Frame::task, 1);
        EXPECT_EQ(Frame::holdX, 300) << "the right click made a last, one-pixel box";
        EXPECT_FALSE(Frame::s1234.allocated());
        // Nothing of either box is left; only the readout at the bottom left changed.
        int changed_outside_readout = 0, readout_white = 0;
        for (int y = 0; y <= 349; ++y)
            for (int x = 0; x <= 639; ++x) {
                const int pixel = PixelOnPage(0, x, y);
                const bool readout = x <= 60 && y >= 300;
                if (readout) readout_white += pixel == Graph::White;
                else changed_outside_readout += pixel != (x * 7 + y * 3) % 16;
            }
        EXPECT_EQ(changed_outside_readout, 0);
        EXPECT_GT(readout_white, 0) << "the corner values";
        EXPECT_NE(PageHash(0), before);
    });
}

TEST_F(Box, CtrlPrtScMeasuresThenClearsTheScreen) {
    RunStarted([&] {
        Varibl::LineCnt = 100;
        PlayScript("wait 0.05\nclick right 300 200\n");
        Key("Ctrl-PrtSc");
        f::serviceKybdCmd();
        EXPECT_TRUE(Script::Finished());
        EXPECT_EQ(Frame::task, 1);
        EXPECT_EQ(Varibl::LineCnt, -1) << "cleared";
    });
}

TEST_F(Box, WithOrWithoutTheGateADragMakesOneBoxThatF2Confirms) {
    RunStarted([&] {
        for (const auto& [gate, tsk] : {std::pair{false, 0}, std::pair{true, 2}}) {
            Varibl::openval = gate ? 4 : 0;
            Varibl::closeval = gate ? 2 : 0;
            Varibl::AutoRecord = true;
            // Keycombo serves the press: the drag, then the F2 question of a tall box.
            Drag(300, 150, Move(360, 200) + "wait 0.05\nrelease left\nwait 0.05\nkey F2\n", [] { ScrnUn::keycombo(); });
            EXPECT_EQ(Frame::task, tsk);
            EXPECT_TRUE(Varibl::SaveWAV) << "confirmed, for the run loop to export";
            EXPECT_EQ(Varibl::WAVstart, 150);
            EXPECT_EQ(Varibl::WAVend, 200);
            EXPECT_EQ(PixelOnPage(0, 300, 175), Graph::LightGray) << "the box stays for the run loop";
            Frame::ReplaceFinalWindow();
            Varibl::SaveWAV = false;
        }
    });
}

TEST_F(Box, ACancelledSelectionTakesTheBoxOffAndDrawsTheRowMarker) {
    RunStarted([&] {
        Varibl::AutoRecord = true;
        Varibl::LineCnt = 30;
        const int under = PixelOnPage(0, 300, 175);
        Drag(300, 150, Move(360, 200) + "wait 0.05\nrelease left\nwait 0.05\nkey Esc\n", [] { ScrnUn::keycombo(); });
        EXPECT_FALSE(Varibl::SaveWAV);
        EXPECT_EQ(PixelOnPage(0, 300, 175), under);
        EXPECT_EQ(PixelOnPage(0, 10, 80 + 29), Graph::LightGray);
        EXPECT_FALSE(Frame::s1.allocated());
    });
}

}  // namespace
