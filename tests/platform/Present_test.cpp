// SPDX-License-Identifier: GPL-3.0-or-later
// The rows a present converts and uploads: exactly those that changed.
#include <gtest/gtest.h>

#include <vector>

#include "GraphTestSupport.h"
#include "platform/Graph.h"
#include "platform/backend/sdl/ShownFrame.h"
#include "platform/graph/Screen.h"

namespace {

using Backend::ShownFrame;
using Rows = ShownFrame::Rows;

// Hands the visual page to ShownFrame::Take as Width times Height pixels and gets back the runs of
// rows that differ from the picture taken before, each as {first row, count}. Every call also
// becomes the base for the next comparison, so the tests depend on the order of their takes.
std::vector<Rows> TakeVisual(ShownFrame& shown) {
    const auto size = static_cast<std::size_t>(Screen::Width()) * static_cast<std::size_t>(Screen::Height());
    return shown.Take({Screen::VisualPixels(), size}, Screen::Width(), Screen::Height());
}

class ShownRows : public graph_test::GraphTest {};

TEST_F(ShownRows, OnlyTheRowsDrawnChange) {
    ShownFrame shown;
    EXPECT_EQ(TakeVisual(shown), (std::vector<Rows>{{0, 350}})) << "the first picture is new everywhere";
    EXPECT_TRUE(TakeVisual(shown).empty());

    Graph::Line(0, 100, 639, 100);
    Graph::Bar(10, 20, 30, 25);
    Graph::PutPixel(5, 26, Graph::Red);
    // The bar covers rows 20 to 25 and the pixel lies in row 26, so they join into one run of
    // seven. Runs come from top to bottom, although the line was drawn first.
    EXPECT_EQ(TakeVisual(shown), (std::vector<Rows>{{20, 7}, {100, 1}}));

    // The same pixels drawn again show nothing new.
    Graph::Bar(10, 20, 30, 25);
    EXPECT_TRUE(TakeVisual(shown).empty());

    // Clipped to the viewport, a bar changes only the rows inside it.
    Graph::SetViewPort(0, 300, 639, 302, true);
    Graph::Bar(0, -10, 639, 10);
    // In screen rows the bar would span 290 to 310; the viewport leaves 300 to 302.
    EXPECT_EQ(TakeVisual(shown), (std::vector<Rows>{{300, 3}}));
}

TEST_F(ShownRows, AFlipChangesTheRowsThePagesDifferIn) {
    Graph::SetFillStyle(Graph::SolidFill, Graph::Blue);
    Graph::Bar(0, 0, 639, 349);
    ShownFrame shown;
    TakeVisual(shown);
    Graph::SetVisualPage(1);
    EXPECT_EQ(TakeVisual(shown), (std::vector<Rows>{{0, 350}}));
    // Drawn on the hidden page, seen at the flip back.
    Graph::SetActivePage(0);
    Graph::SetFillStyle(Graph::SolidFill, Graph::Black);
    Graph::Bar(0, 40, 639, 41);
    EXPECT_TRUE(TakeVisual(shown).empty());
    Graph::SetVisualPage(0);
    EXPECT_EQ(TakeVisual(shown), (std::vector<Rows>{{0, 40}, {42, 308}}))
        << "the pages are alike in rows 40 and 41 only";
}

TEST_F(ShownRows, ANewSizeOrAForgottenTextureChangesEveryRow) {
    ShownFrame shown;
    TakeVisual(shown);
    // No pixel changes here; dropping the remembered picture is enough to make every row new.
    shown.Forget();
    EXPECT_EQ(TakeVisual(shown), (std::vector<Rows>{{0, 350}}));
    std::int16_t driver = Graph::VGA, mode = Graph::VGAHi;
    Graph::InitGraph(driver, mode, "");
    EXPECT_EQ(TakeVisual(shown), (std::vector<Rows>{{0, 480}}));
}

}  // namespace
