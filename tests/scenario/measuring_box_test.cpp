// SPDX-License-Identifier: GPL-3.0-or-later
// The measuring box in the real program: after Ctrl-PrtSc each drag's
// corners are read back from the readout's digits at the bottom left, while
// the button is held and after release, for every direction of drag.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "support/ProgramState.h"
#include "support/ScriptedRun.h"

namespace {

using korvel_test::Picture;

// The readout's value rows (y within its viewport at (0, 300)) and the
// stretch of each that holds the digits.
constexpr int kRows[4] = {0, 11, 22, 33};
constexpr int kDigitsX1 = 20, kDigitsX2 = 60, kRowHeight = 11;

// Each number 0..639 as the graphics library draws it in a readout row,
// to read the rows of a snapshot back as numbers.
std::map<std::vector<int>, int> DigitShapes() {
    std::map<std::vector<int>, int> shapes;
    korvel_test::StartGraphics();
    Graph::SetViewPort(0, 300, 60, 349, false);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(Graph::White);
    for (int value = 0; value <= 639; ++value) {
        Graph::ClearViewPort();
        Graph::OutTextXY(static_cast<std::int16_t>(kDigitsX1), 0, Rtl::Str(value));
        std::vector<int> shape;
        for (int y = 0; y < kRowHeight; ++y)  // in the viewport's coordinates
            for (int x = kDigitsX1; x <= kDigitsX2; ++x)
                shape.push_back(Graph::GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)));
        shapes.emplace(std::move(shape), value);
    }
    Graph::CloseGraph();
    return shapes;
}

struct Readout {
    int x = -1, x2 = -1, y = -1, y2 = -1;  // -1: a row that shows no number
    bool operator==(const Readout&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Readout& r) {
    return out << "x " << r.x << ", x' " << r.x2 << ", y " << r.y << ", y' " << r.y2;
}

Readout Read(const Picture& p, const std::map<std::vector<int>, int>& shapes) {
    int values[4];
    for (int i = 0; i < 4; ++i) {
        const int top = 300 + kRows[i];
        const auto found = shapes.find(korvel_test::Region(p, kDigitsX1, top, kDigitsX2, top + kRowHeight - 1));
        values[i] = found == shapes.end() ? -1 : found->second;
    }
    return {values[0], values[1], values[2], values[3]};
}

class MeasuringBox : public ScriptedRun {
protected:
    MeasuringBox() : ScriptedRun("korvel-measuring-box") {}
};

TEST_F(MeasuringBox, TheReadoutShowsTheBoxCornersInEveryDirectionOfDrag) {
    struct Drag {
        const char* way;
        std::vector<std::pair<int, int>> moves;  // from (300, 200), released at the last
        Readout corners;
    };
    const Drag drags[] = {
        {"down and right", {{350, 250}}, {300, 350, 200, 250}},
        {"up and left", {{200, 150}}, {200, 300, 150, 200}},
        {"up and right", {{350, 150}}, {300, 350, 150, 200}},
        {"down and left", {{250, 250}}, {250, 300, 200, 250}},
        {"straight left", {{220, 200}}, {220, 300, 200, 200}},
        {"back across the start", {{350, 250}, {250, 150}}, {250, 300, 150, 200}},
    };
    std::string script = "wait 2\nkey Ctrl-PrtSc\nwait 0.2\n";
    for (std::size_t i = 0; i < std::size(drags); ++i) {
        script += "press left 300 200\nwait 0.1\n";
        for (const auto& [x, y] : drags[i].moves)
            script += "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 0.1\n";
        script += "wait 0.3\nsnapshot held" + std::to_string(i) + ".png\nrelease left\nwait 0.2\nsnapshot released" +
                  std::to_string(i) + ".png\n";
    }
    script += "click right 600 300\nwait 0.5\nquit\n";
    const korvel_test::ProcessResult r = Play(script);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;

    const auto shapes = DigitShapes();
    for (std::size_t i = 0; i < std::size(drags); ++i) {
        EXPECT_EQ(Read(Shot("held" + std::to_string(i) + ".png"), shapes), drags[i].corners)
            << drags[i].way << ", button held";
        EXPECT_EQ(Read(Shot("released" + std::to_string(i) + ".png"), shapes), drags[i].corners)
            << drags[i].way << ", released";
    }
}

}  // namespace
