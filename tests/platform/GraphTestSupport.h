// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the graphics library's tests: a fresh 640 x 350 screen and a
// look at the pages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/Graph.h"
#include "platform/graph/Screen.h"

namespace graph_test {

// A fresh mode-1 screen, the small font registered; closed afterwards.
class GraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::int16_t driver = Graph::Detect, mode = 0;
        Graph::InitGraph(driver, mode, "");
        ASSERT_EQ(Graph::GraphResult(), Graph::grOk);
        ASSERT_EQ(Graph::RegisterBGIfont(Graph::SmallFontData()), Graph::SmallFont);
    }
    void TearDown() override { Graph::CloseGraph(); }
};

// The pixel of the visual page at screen coordinates.
inline std::uint8_t Visual(int x, int y) { return Screen::VisualPixels()[y * Screen::Width() + x]; }

// The pixel of a page, whichever is visual.
inline std::uint8_t OnPage(std::uint16_t page, int x, int y) {
    Graph::SetVisualPage(page);
    return Visual(x, y);
}

// The smallest rectangle holding every non-zero pixel of (a part of) the visual page.
struct Box {
    int x1 = 1 << 20, y1 = 1 << 20, x2 = -1, y2 = -1;
    int count = 0;
    bool Empty() const { return count == 0; }
    int Width() const { return x2 - x1 + 1; }
    int Height() const { return y2 - y1 + 1; }
};

inline Box DrawnBox(int x1 = 0, int y1 = 0, int x2 = Screen::Width() - 1, int y2 = Screen::Height() - 1) {
    Box box;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (Visual(x, y) != 0) {
                box.x1 = std::min(box.x1, x);
                box.y1 = std::min(box.y1, y);
                box.x2 = std::max(box.x2, x);
                box.y2 = std::max(box.y2, y);
                ++box.count;
            }
    return box;
}

}  // namespace graph_test
