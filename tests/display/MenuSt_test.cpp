// SPDX-License-Identifier: GPL-3.0-or-later
// The run screen's header: buttons, scales, captions and readouts where the
// layout puts them, alike on both pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "display/MenuSt.h"
#include "engine/FFTUn.h"
#include "platform/Graph.h"
#include "platform/Rtl.h"
#include "platform/graph/Screen.h"
#include "platform/machine/ToneLog.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"
#include "support/ProgramState.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

// The tests read whole 640 by 350 pages back as pixels. Page 0 holds what the display code drew,
// and the picture to compare it with is drawn through Expected on page 1 with the same graphics
// library, so no stored images are needed. Page 1 is therefore scratch space for the fixture.
class RunScreen : public GraphicsProgramTest {
protected:
    // A copy of a page; page `shown` is made visual again.
    static Pixels Snap(std::uint16_t page, std::uint16_t shown = 0) {
        // VisualPixels takes no page number, so the wanted page has to be put on show before its
        // pixels are copied.
        Graph::SetVisualPage(page);
        const std::uint8_t* p = Screen::VisualPixels();
        Pixels copy(p, p + 640 * 350);
        // A test that runs with page 1 on show must pass 1 as `shown`. With the default of 0 the
        // snapshot itself would flip the screen, and later checks would look at a changed state.
        Graph::SetVisualPage(shown);
        return copy;
    }
    // One byte per pixel, row after row: (10, 2) is byte 2 * 640 + 10 = 1290. There is no bounds
    // check, so callers keep x within 0 to 639 and y within 0 to 349.
    static std::uint8_t At(const Pixels& page, int x, int y) { return page[y * 640 + x]; }
    // Both corners belong to the rectangle. The result is a count, so a test can ask for an exact
    // match (0) or for a minimum amount of ink against a blank page.
    static int Differences(const Pixels& a, const Pixels& b, int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += At(a, x, y) != At(b, x, y);
        return n;
    }
    // What `draw` puts on a cleared page 1 (page 1 is left cleared).
    static Pixels Expected(const std::function<void()>& draw) {
        // Whatever was on page 1 is lost here. A test that also checks page 1 must take its
        // snapshot before it calls Expected, as WindowNames does.
        Graph::SetActivePage(1);
        Graph::ClearDevice();
        draw();
        Pixels result = Snap(1);
        // Afterwards page 1 is blank and page 0 is both active and visual, whichever page was in
        // use before. The colour and text settings made by `draw` are not restored here.
        Graph::ClearDevice();
        Graph::SetActivePage(0);
        return result;
    }
    // Style and justification are set on each call, so an expected text does not depend on the one
    // drawn before it. The colour and the viewport stay with the caller, and x and y count from
    // the viewport's corner.
    static void Text(std::uint16_t font, std::uint16_t size, std::uint16_t h, std::uint16_t v, int x, int y,
                     std::string_view s) {
        Graph::SetTextStyle(font, Graph::HorizDir, size);
        Graph::SetTextJustify(h, v);
        Graph::OutTextXY(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), s);
    }
};

// A button and the text on it, relative to its corner.
struct HeaderButton {
    // The name selects the special colours of Record and LTS and labels a failure; it is not the
    // text on the button, which is the last field.
    const char* name;
    // Screen coordinates of the white outline, both corners included: F1 from 120 to 135 is 16
    // columns wide.
    int x1, y1, x2, y2;
    std::uint16_t font, size, horiz, vert;
    // The text's anchor, counted from (x1, y1). With centred justification it is the middle of the
    // text: F1's 7, 4 puts that middle at (127, 14).
    int tx, ty;
    const char* text;
};

constexpr std::uint16_t kSmall = Graph::SmallFont, kBitmap = Graph::DefaultFont;
constexpr std::uint16_t kL = Graph::LeftText, kC = Graph::CenterText, kT = Graph::TopText;

// LTS carries just its "L" here, because a row holds one text; the "T" is added where the expected
// faces are drawn.
constexpr HeaderButton kButtons[] = {
    {"F1", 120, 10, 135, 21, kSmall, 4, kC, kC, 7, 4, "F1"},
    {"F2", 169, 10, 184, 21, kSmall, 4, kC, kC, 7, 4, "F2"},
    {"F3", 218, 10, 233, 21, kSmall, 4, kC, kC, 7, 4, "F3"},
    {"F4", 267, 10, 282, 21, kSmall, 4, kC, kC, 7, 4, "F4"},
    {"F5", 316, 10, 331, 21, kSmall, 4, kC, kC, 7, 4, "F5"},
    {"F6", 365, 10, 380, 21, kSmall, 4, kC, kC, 7, 4, "F6"},
    {"F7", 414, 10, 429, 21, kSmall, 4, kC, kC, 7, 4, "F7"},
    {"F8", 463, 10, 478, 21, kSmall, 4, kC, kC, 7, 4, "F8"},
    {"Find", 168, 50, 183, 61, kSmall, 4, kL, kT, 5, -1, "F"},
    {"Record", 238, 50, 253, 61, kSmall, 4, kL, kT, 5, -1, "R"},
    {"ClrScr", 337, 50, 352, 61, kSmall, 4, kC, kC, 7, 4, "C"},
    {"Exit", 415, 49, 450, 60, kSmall, 4, kC, kC, 17, 4, "Alt-X"},
    {"Auto", 74, 32, 85, 53, kBitmap, 1, kC, kC, 5, 11, "A"},
    {"Up", 86, 32, 97, 42, kBitmap, 1, kC, kC, 5, 6, "+"},
    {"Down", 86, 43, 97, 53, kBitmap, 1, kC, kC, 5, 6, "-"},
    {"LTS", 0, 64, 15, 75, kBitmap, 0, kL, kT, 2, 2, "L"},
};

// The header is drawn twice, with recording and LTS both off and then both on. Between the passes
// the expected colours change for Record and LTS, while the other 14 buttons must look the same.
TEST_F(RunScreen, ButtonsAreRaisedWithTheirFaceColoursAndTexts) {
    for (const bool on : {false, true}) {
        Varibl::AutoRecord = on;
        Varibl::LTS = on;
        Varibl::Auto = true;  // no bar over the "A"
        MenuSt::PlotScale();
        const Pixels page = Snap(0);
        // The face colour serves twice: for the expected picture and for the direct check of the
        // pixel just inside the outline.
        auto face_of = [on](const HeaderButton& b) -> std::uint16_t {
            if (on && std::string(b.name) == "Record") return Graph::Red;
            if (on && std::string(b.name) == "LTS") return Graph::LightGreen;
            return Graph::LightGray;
        };
        // The ink changes along with the face: Record goes from black on grey to white on red, LTS
        // from dark grey on grey to red on light green.
        auto ink_of = [on](const HeaderButton& b) -> std::uint16_t {
            if (std::string(b.name) == "Record") return on ? Graph::White : Graph::Black;
            if (std::string(b.name) == "LTS") return on ? Graph::Red : Graph::DarkGray;
            return Graph::Black;
        };
        // The faces and their texts, drawn from the layout.
        const Pixels want = Expected([&] {
            for (const HeaderButton& b : kButtons) {
                // The viewport puts the origin on the button's corner, so the table's anchors can
                // be used as they are. It does not clip: Find and Record have a text anchor at -1,
                // one row above the corner.
                Graph::SetViewPort(static_cast<std::int16_t>(b.x1), static_cast<std::int16_t>(b.y1),
                                   static_cast<std::int16_t>(b.x2), static_cast<std::int16_t>(b.y2), false);
                Graph::SetFillStyle(Graph::SolidFill, face_of(b));
                // The bar fills the button right out to its edges, without outline or shadow. That
                // is why the comparison further down leaves the border pixels out.
                Graph::Bar(0, 0, static_cast<std::int16_t>(b.x2 - b.x1), static_cast<std::int16_t>(b.y2 - b.y1));
                Graph::SetColor(ink_of(b));
                Text(b.font, b.size, b.horiz, b.vert, b.tx, b.ty, b.text);
                // Drawn after the "L" and five pixels to its right (7 against 2), in the ink
                // already set for this button.
                if (std::string(b.name) == "LTS") Text(b.font, b.size, b.horiz, b.vert, 7, 2, "T");
            }
        });
        for (const HeaderButton& b : kButtons) {
            SCOPED_TRACE(std::string(b.name) + (on ? " on" : " off"));
            EXPECT_EQ(At(page, b.x1 + 1, b.y1 + 1), face_of(b));
            for (const auto& [x, y] : {std::pair{b.x1, b.y1}, {b.x2, b.y1}, {b.x1, b.y2}, {b.x2, b.y2}})
                EXPECT_EQ(At(page, x, y), Graph::White);
            EXPECT_EQ(At(page, b.x2 - 1, b.y1 + 1), Graph::DarkGray);  // right shadow
            EXPECT_EQ(At(page, b.x1 + 1, b.y2 - 1), Graph::DarkGray);  // bottom shadow
            // Inside the outline and the shadow: the face and the text alone.
            EXPECT_EQ(Differences(page, want, b.x1 + 1, b.y1 + 1, b.x2 - 2, b.y2 - 2), 0);
        }
    }
}

// A caption in the header, in screen coordinates, left/top justified.
struct Caption {
    std::uint16_t font, size, colour;
    int x, y;
    std::string text;
};

// Two variants cover both wordings of the captions that vary: recording changes the F2 caption,
// the band changes the Zoom caption, and the integration count appears in brackets under "Integ".
TEST_F(RunScreen, CaptionsStandWhereTheLayoutPutsThem) {
    struct Variant {
        bool record, wide;
        std::int16_t integ;
    };
    for (const Variant v : {Variant{false, false, 20}, Variant{true, true, 7}}) {
        SCOPED_TRACE(v.record ? "recording, wide band" : "narrow band");
        Varibl::AutoRecord = v.record;
        Varibl::WideBnd = v.wide;
        Varibl::IntegLimit = v.integ;
        MenuSt::PlotScale();
        const Pixels page = Snap(0);
        const std::uint16_t grey = Graph::LightGray;
        // While recording, the F2 caption starts 12 pixels further left (156, not 168) and its
        // second row reads "Pic/Aud". "Max Freq:" starts at y -3, so its top rows fall above the
        // screen.
        const std::vector<Caption> captions = {
            {kBitmap, 1, Graph::LightCyan, 180, 0, "KORVEL 4.2y"},
            {kSmall, 4, grey, 113, 22, "Setup"},
            {kSmall, 4, grey, 113, 30, "& Help"},
            {kSmall, 4, grey, v.record ? 156 : 168, 22, "Save"},
            {kSmall, 4, grey, v.record ? 156 : 168, 30, v.record ? "Pic/Aud" : "Pic"},
            {kSmall, 4, grey, 215, 22, "Load"},
            {kSmall, 4, grey, 215, 30, "File"},
            {kSmall, 4, grey, 252, 22, "Playback"},
            {kSmall, 4, grey, 303, 22, "Playback"},
            {kSmall, 4, grey, 303, 30, "& Filter"},
            {kSmall, 4, grey, 357, 22, "Smooth"},
            {kSmall, 4, grey, 408, 22, "Integ"},
            {kSmall, 4, grey, 408, 31, "(" + std::to_string(v.integ) + ")"},
            {kSmall, 4, grey, 459, 22, "Zoom"},
            {kSmall, 4, grey, 459, 30, v.wide ? "In" : "Out"},
            {kSmall, 4, grey, 11, 32, "Color"},
            {kSmall, 4, grey, 11, 40, "Level"},
            {kSmall, 4, grey, 187, 49, "Find"},
            {kSmall, 4, grey, 257, 49, "Record"},
            {kSmall, 4, grey, 355, 49, "ClrScr"},
            {kSmall, 4, grey, 453, 48, "Exit"},
            {kSmall, 4, grey, 510, -3, "Max Freq:         "},
            {kSmall, 4, grey, 510, 7, "CPU Time:      "},
            {kBitmap, 1, Graph::Yellow, 0, 55, "KHz"},
        };
        const Pixels want = Expected([&] {
            // With the origin at the screen's corner the captions' coordinates are screen
            // coordinates, as the comparison below needs.
            Graph::SetViewPort(0, 0, 639, 79, false);
            for (const Caption& c : captions) {
                Graph::SetColor(c.colour);
                Text(c.font, c.size, kL, kT, c.x, c.y, c.text);
            }
            // The playback keys are struck out.
            Graph::SetColor(Graph::Black);
            // Rows 26, 28, ... 42 are crossed out in black. Up to row 32 the lines cross both
            // "Playback" captions; from 34 on they cross just the one at 303, which has a second
            // row, "& Filter". They must follow the captions, or the text would cover them.
            for (std::int16_t y = 26; y <= 42; y = static_cast<std::int16_t>(y + 2)) {
                if (y <= 32) Graph::Line(253, y, 298, y);
                Graph::Line(303, y, 345, y);
            }
        });
        for (const Caption& c : captions) {
            SCOPED_TRACE(c.text);
            // TextWidth and TextHeight measure in the current style, and Expected leaves the style
            // of the last caption in force. Without this line the box of a small-font caption
            // would be measured in the bitmap font.
            Graph::SetTextStyle(c.font, Graph::HorizDir, c.size);
            const int right = c.x + Graph::TextWidth(c.text) - 1, bottom = c.y + Graph::TextHeight(c.text) - 1;
            // Just the caption's own box is compared, since buttons and scales on the real page
            // are absent from the expected one. A negative y is raised to 0 to stay inside the
            // snapshot.
            EXPECT_EQ(Differences(page, want, c.x, std::max(c.y, 0), right, bottom), 0);
            // The box must also hold some ink, so that two blank areas cannot pass as a match.
            EXPECT_GT(Differences(page, Pixels(640 * 350, 0), c.x, std::max(c.y, 0), right, bottom), 0);
        }
    }
}

// Covers both states of the "A" button and the level box beside it. The level is not set here, so
// the test relies on the fixture starting with 150.
TEST_F(RunScreen, AutoButtonBarMarksManualColour) {
    for (const bool automatic : {false, true}) {
        Varibl::Auto = automatic;
        MenuSt::PlotScale();
        const Pixels page = Snap(0);
        // The button's corner is (74, 32), so the bar is looked for on its row 5, columns 2 to 8.
        // In manual colour these are black, in automatic the plain face shows.
        for (int x = 76; x <= 82; ++x) EXPECT_EQ(At(page, x, 37), automatic ? Graph::LightGray : Graph::Black) << x;
        // The white box around the level value.
        EXPECT_EQ(At(page, 45, 32), Graph::White);
        EXPECT_EQ(At(page, 60, 53), Graph::White);
        // The box's inside differs in font and anchor as well as in text: "Auto" is in the small
        // font around (13, 8), the number in the bitmap font around (14, 10).
        const Pixels want = Expected([&] {
            Graph::SetViewPort(46, 33, 73, 52, true);
            Graph::SetColor(Graph::Yellow);
            if (automatic) Text(Graph::SmallFont, 4, Graph::CenterText, Graph::CenterText, 13, 8, "Auto");
            else Text(Graph::DefaultFont, 1, Graph::CenterText, Graph::CenterText, 14, 10, "150");
        });
        EXPECT_EQ(Differences(page, want, 46, 33, 73, 52), 0);
    }
}

// X is the frequency's column on the scale. The label's text starts six pixels left of it and the
// tick is drawn one pixel right of it.
struct Label {
    std::string text;
    int X;
};

// Sets the band limits and step directly, then reads labels and ticks back from the scale above
// the waterfall and the one below it. Both must agree with the same table.
TEST_F(RunScreen, ScaleLabelsAndTicks) {
    struct Case {
        const char* name;
        bool wide;
        std::int16_t MinZ, MaxZ;
        float XStep;
        std::vector<Label> labels;
        // Held as X, one less than the yellow column on the screen, so the numbers match those of
        // the labels.
        std::vector<int> majors;
        std::vector<int> extra_minors;  // before the first major tick
    };
    // The step is 640 pixels over the number of bins, MaxZ - MinZ + 1: 651 for 125 to 775, 1281
    // for 95 to 1375. The X values follow from (f / 2 - MinZ) * XStep, rounded: 400 Hz in the
    // first case gives (200 - 125) * 0.983 = 73.7, so 74.
    const float narrow_step = 640.0f / 651.0f, wide_step = 640.0f / 1281.0f;
    // In the first case the first major tick stands at column 26 (X 25). Counting back in tens
    // gives minor ticks at 16 and 6, the two extra ones listed.
    std::vector<Case> cases = {
        {"narrow",
         false,
         125,
         775,
         narrow_step,
         {{"0.3", 25},
          {"0.4", 74},
          {"0.5", 123},
          {"0.6", 172},
          {"0.7", 221},
          {"0.8", 270},
          {"0.9", 320},
          {"1.0", 369},
          {"1.1", 418},
          {"1.2", 467},
          {"1.3", 516},
          {"1.4", 565},
          {"1.5", 614}},
         {25, 74, 123, 172, 221, 270, 320, 369, 418, 467, 516, 565, 614},
         {6, 16}},
        // 300 Hz falls on X 10: ticks but no label; of the two ticks before
        // it only the one at 1 is on the screen. 1.6 and 1.7 lie off the right edge.
        {"narrow, first column 10",
         false,
         140,
         775,
         narrow_step,
         {{"0.4", 59},
          {"0.5", 108},
          {"0.6", 157},
          {"0.7", 206},
          {"0.8", 256},
          {"0.9", 305},
          {"1.0", 354},
          {"1.1", 403},
          {"1.2", 452},
          {"1.3", 501},
          {"1.4", 551},
          {"1.5", 600},
          {"1.6", 649},
          {"1.7", 698}},
         {10, 59, 108, 157, 206, 256, 305, 354, 403, 452, 501, 551, 600},
         {1}},
        // Every 200 Hz labelled, ending at 2.7.
        {"wide",
         true,
         95,
         1375,
         wide_step,
         {{"0.3", 27},
          {"0.5", 77},
          {"0.7", 127},
          {"0.9", 177},
          {"1.1", 227},
          {"1.3", 277},
          {"1.5", 327},
          {"1.7", 377},
          {"1.9", 427},
          {"2.1", 477},
          {"2.3", 527},
          {"2.5", 577},
          {"2.7", 627}},
         {2,   27,  52,  77,  102, 127, 152, 177, 202, 227, 252, 277, 302,
          327, 352, 377, 402, 427, 452, 477, 502, 527, 552, 577, 602, 627},
         {}},
    };
    // A compressed wide scale that reaches past 2.7 kHz on the screen: the
    // labels still stop at 2.7. X = f / 5 - 38.
    Case compressed{"wide, compressed", true, 95, 2000, 0.4f, {}, {}, {}};
    // Ticks run from 200 Hz at X 2 to 3300 Hz at X 622; 3400 Hz would fall on 642, off the screen.
    // Labels go to the odd hundreds up to 2700: f = 1300 gives "1.3" at X 222.
    for (int f = 200; f <= 3300; f += 100) {
        if (f % 200 == 100 && f <= 2700)
            compressed.labels.push_back({std::to_string(f / 1000) + "." + std::to_string(f / 100 % 10), f / 5 - 38});
        compressed.majors.push_back(f / 5 - 38);
    }
    cases.push_back(compressed);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Varibl::WideBnd = c.wide;
        Varibl::MinZ = c.MinZ;
        Varibl::MaxZ = c.MaxZ;
        Varibl::XStep = c.XStep;
        MenuSt::PlotScale();
        const Pixels page = Snap(0);
        const Pixels want = Expected([&] {
            // The viewport ends at row 79 but does not clip, so the lower labels at y 340 can be
            // drawn through it too.
            Graph::SetViewPort(0, 0, 639, 79, false);
            Graph::SetColor(Graph::Yellow);
            for (const Label& l : c.labels) {
                Text(Graph::SmallFont, 4, Graph::LeftText, Graph::TopText, l.X - 6, 61, l.text);
                Text(Graph::SmallFont, 4, Graph::LeftText, Graph::TopText, l.X - 6, 340, l.text);
            }
        });
        // Label rows clear of "KHz", the LTS button and the ticks.
        EXPECT_EQ(Differences(page, want, 16, 63, 639, 72), 0);
        EXPECT_EQ(Differences(page, want, 0, 345, 639, 349), 0);
        // Major ticks alone on rows 76 (above) and 342 (below).
        std::vector<int> majors, lower_majors;
        // A yellow column at x belongs to the tick of X = x - 1: the label "0.3" at X 25 has its
        // tick at column 26. Rows 76 and 342 are crossed by the major ticks but not by the shorter
        // minor ones.
        for (int x = 0; x < 640; ++x) {
            if (At(page, x, 76) == Graph::Yellow) majors.push_back(x - 1);
            if (At(page, x, 342) == Graph::Yellow) lower_majors.push_back(x - 1);
        }
        EXPECT_EQ(majors, c.majors);
        EXPECT_EQ(lower_majors, c.majors);
        // Minor ticks join them on the bottom rows.
        std::vector<int> all, lower_all;
        for (int x = 0; x < 640; ++x) {
            if (At(page, x, 79) == Graph::Yellow) all.push_back(x);
            if (At(page, x, 340) == Graph::Yellow) lower_all.push_back(x);
        }
        // The lists are compared in order, so this one must rise from left to right: first the
        // ticks before the first major one, then each major tick with the minor ticks that follow
        // it.
        std::vector<int> want_all = c.extra_minors;
        for (int X : c.majors) {
            // The first column is the major tick itself. The narrow scale has four minor ticks
            // after it, ten pixels apart; the wide scale has one, 12 pixels on.
            std::vector<int> cols =
                c.wide ? std::vector<int>{X + 1, X + 13} : std::vector<int>{X + 1, X + 11, X + 21, X + 31, X + 41};
            // Ticks past the right edge are dropped. After X 614 the columns would be 615, 625,
            // 635, 645 and 655, of which the first three remain.
            for (int col : cols)
                if (col < 640) want_all.push_back(col);
        }
        EXPECT_EQ(all, want_all);
        EXPECT_EQ(lower_all, want_all);
    }
}

TEST_F(RunScreen, HeaderIsAlikeOnBothPagesAndTextSettingsComeBack) {
    Varibl::AzElFlag = true;
    // Size 6 with right and centre justification differs from the small-font size 4, left and top
    // style of most captions, so settings left behind by PlotScale would show in the checks below.
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 6);
    Graph::SetTextJustify(Graph::RightText, Graph::CenterText);
    MenuSt::PlotScale();
    Graph::TextSettingsType ts;
    Graph::GetTextSettings(ts);
    EXPECT_EQ(ts.Font, Graph::SmallFont);
    EXPECT_EQ(ts.CharSize, 6);
    EXPECT_EQ(ts.Horiz, Graph::RightText);
    EXPECT_EQ(ts.Vert, Graph::CenterText);
    // PlotScale has to fill both pages itself, because the run screen flips between them and a
    // header on one page alone would flicker.
    const Pixels zero = Snap(0), one = Snap(1);
    EXPECT_EQ(Differences(zero, one, 0, 0, 639, 79), 0);
    EXPECT_EQ(Differences(zero, one, 0, 340, 639, 349), 0);
    // Something is drawn, and the waterfall is empty.
    EXPECT_GT(Differences(zero, Pixels(640 * 350, 0), 0, 0, 639, 79), 2000);
    EXPECT_EQ(Differences(zero, Pixels(640 * 350, 0), 0, 80, 639, 339), 0);
    // The title, and the Az/El outline.
    EXPECT_GT(Differences(zero, Pixels(640 * 350, 0), 180, 0, 267, 7), 20);
    // Two points of the outline that AzElFlag, set at the top of the test, asks for.
    EXPECT_EQ(At(zero, 615, 8), Graph::LightGray);
    EXPECT_EQ(At(zero, 625, 40), Graph::LightGray);
}

// Up to four characters are shown as they are. The five characters of "12345" do not fit and give
// "0000", and an empty string leaves the window blank.
TEST_F(RunScreen, PeakFrequencyReadout) {
    struct Case {
        const char* StringZ;
        const char* shown;
    };
    for (const Case c : {Case{"1018", "1018"}, Case{"12345", "0000"}, Case{"7", "7"}, Case{"", ""}}) {
        SCOPED_TRACE(c.StringZ);
        Varibl::StringZ = c.StringZ;
        Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
        Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
        Graph::SetColor(Graph::Yellow);
        Graph::SetActivePage(0);
        Graph::ClearDevice();
        // The data window begins at row 80 and has its own origin, so the point set next is
        // relative to it. WriteFreq draws in another viewport and has to bring back the window,
        // the point and the text style, or the waterfall would go on in the wrong place.
        MenuSt::setdatawindow();
        Graph::MoveTo(17, 123);
        MenuSt::WriteFreq();
        // The data window, its point and the text settings are back.
        Graph::ViewPortType vp;
        Graph::GetViewSettings(vp);
        EXPECT_EQ(vp.y1, 80);
        EXPECT_EQ(vp.y2, 349);
        EXPECT_TRUE(vp.Clip);
        EXPECT_EQ(Graph::GetX(), 17);
        EXPECT_EQ(Graph::GetY(), 123);
        Graph::TextSettingsType ts;
        Graph::GetTextSettings(ts);
        EXPECT_EQ(ts.Font, Graph::SmallFont);
        EXPECT_EQ(ts.Horiz, Graph::LeftText);
        const Pixels page = Snap(0);
        const Pixels want = Expected([&] {
            // The window is columns 0 to 31 (569 to 600), while the right-justified anchor is 33.
            // The expected text must therefore be clipped as well.
            Graph::SetViewPort(569, 0, 600, 8, true);
            Graph::SetColor(Graph::Yellow);
            Text(Graph::DefaultFont, 1, Graph::RightText, Graph::CenterText, 33, 4, c.shown);
        });
        // The area reaches beyond the window on the left, right and bottom, so anything drawn
        // outside it is caught too.
        EXPECT_EQ(Differences(page, want, 560, 0, 610, 20), 0);
        // The first character of an empty string is the terminating zero, so ink is demanded
        // exactly when there is something to show.
        EXPECT_EQ(Differences(page, Pixels(640 * 350, 0), 569, 0, 600, 8) > 0, *c.shown != 0);
    }
}

// PasteCPUpercent adds the "%" itself and draws in the font and colour in force. The test picks
// the small font and light green and expects just these, ten rows below the frequency window.
TEST_F(RunScreen, ProcessorLoadReadoutUsesTheCurrentFont) {
    FFTUn::CPUpercentString = "87";
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetColor(Graph::LightGreen);
    MenuSt::PasteCPUpercent();
    const Pixels page = Snap(0);
    const Pixels want = Expected([&] {
        Graph::SetViewPort(569, 10, 600, 18, true);
        Graph::SetColor(Graph::LightGreen);
        Text(Graph::SmallFont, 4, Graph::RightText, Graph::CenterText, 33, 4, "87%");
    });
    EXPECT_EQ(Differences(page, want, 560, 0, 610, 30), 0);
    EXPECT_GT(Differences(page, Pixels(640 * 350, 0), 569, 10, 600, 18), 0);
}

TEST_F(RunScreen, WindowNames) {
    // Indexed by the filter number. Number 4 has no name and must leave the caption window empty.
    const char* names[] = {"OFF", "Parzen", "Hamming", "Cosine", ""};
    for (std::int16_t filter = 0; filter <= 4; ++filter) {
        // Odd filters: both pages, with page 1 shown.
        const bool both = filter % 2 == 1;
        SCOPED_TRACE(filter);
        Varibl::WindowFilter = filter;
        // view, hid and page0 describe the same thing and must agree: with page 1 on show, view is
        // 1, hid is 0 and page0 is false.
        Varibl::view = both ? 1 : 0;
        Varibl::hid = both ? 0 : 1;
        Varibl::page0 = !both;
        const auto shown = static_cast<std::uint16_t>(Varibl::view), hidden = static_cast<std::uint16_t>(Varibl::hid);
        for (std::uint16_t page : {0, 1}) {
            Graph::SetActivePage(page);
            Graph::ClearDevice();
        }
        Graph::SetActivePage(shown);
        Graph::SetVisualPage(shown);
        // Drawing may hide the pointer for a while; its state must be the same afterwards.
        const std::int16_t mouse_state = Mouse::MouseState;
        // With 1 the name goes to both pages, with 0 to the shown page alone; the hidden page is
        // then expected to stay blank.
        MenuSt::WriteSmoothFilter(both ? 1 : 0);
        EXPECT_EQ(Mouse::MouseState, mouse_state);
        // Drawing goes on on the shown page.
        Graph::SetViewPort(0, 0, 639, 349, false);
        // A probe for the active page: the pixel must land on the shown page and not on the hidden
        // one. The full viewport set just before makes (300, 200) a screen position.
        Graph::PutPixel(300, 200, Graph::Magenta);
        // Both copies are taken before Expected, which wipes page 1 and puts page 0 on show.
        const Pixels on_shown = Snap(shown, shown), on_hidden = Snap(hidden, shown);
        EXPECT_EQ(At(on_shown, 300, 200), Graph::Magenta);
        EXPECT_EQ(At(on_hidden, 300, 200), 0);
        const Pixels want = Expected([&] {
            Graph::SetViewPort(357, 32, 406, 48, true);
            Graph::SetColor(Graph::LightGray);
            Text(Graph::SmallFont, 4, Graph::LeftText, Graph::TopText, 1, -2, names[filter]);
        });
        const Pixels empty(640 * 350, 0);
        EXPECT_EQ(Differences(on_shown, want, 340, 20, 420, 60), 0);
        EXPECT_EQ(Differences(on_hidden, both ? want : empty, 340, 20, 420, 60), 0);
        EXPECT_EQ(Differences(on_shown, empty, 357, 32, 406, 48) == 0, filter == 4);
    }
}

// Starts from manual colour with page 1 shown and presses the button once. In a normal run both
// headers must change alike; during playback the hidden page must stay untouched.
TEST_F(RunScreen, ColourMethodSwitchesOnBothPagesOrDuringPlaybackOnlyTheCurrent) {
    for (const bool playback : {false, true}) {
        SCOPED_TRACE(playback ? "playback" : "run");
        Varibl::Auto = false;
        // This fills both pages with the manual header before page 1 is put on show, so a change
        // on either page can be seen against it.
        MenuSt::PlotScale();
        // The shown page is page 1.
        Varibl::page0 = false;
        Varibl::view = 1;
        Varibl::hid = 0;
        Graph::SetVisualPage(1);
        Graph::SetActivePage(1);
        Varibl::GIFmode = playback;
        const Pixels before0 = Snap(0, 1), before1 = Snap(1, 1);
        MenuSt::ColorMethodButton();
        EXPECT_TRUE(Varibl::Auto);
        EXPECT_FALSE(Varibl::page0);
        const Pixels after0 = Snap(0, 1), after1 = Snap(1, 1);
        // The "A" button loses its bar and the box shows "Auto".
        EXPECT_EQ(At(after1, 79, 37), Graph::LightGray);
        EXPECT_GT(Differences(before1, after1, 46, 33, 73, 52), 0);
        // In playback page 0 is compared with its own earlier copy over the full screen. In a run
        // the two pages are compared with each other, over the header's 80 rows.
        if (playback) {
            EXPECT_EQ(Differences(before0, after0, 0, 0, 639, 349), 0);
        } else {
            EXPECT_EQ(Differences(after0, after1, 0, 0, 639, 79), 0);
        }
        // Drawing goes on on the shown page.
        Graph::SetViewPort(0, 0, 639, 349, false);
        Graph::PutPixel(300, 200, Graph::Magenta);
        EXPECT_EQ(At(Snap(1, 1), 300, 200), Graph::Magenta);
        EXPECT_EQ(At(Snap(0, 1), 300, 200), 0);
    }
}

TEST_F(RunScreen, AFileErrorBeepsOnceWhenTheSaveCaptionIsDrawn) {
    // With checking off, the failed Reset leaves its error pending instead of stopping the
    // program. F2label is then the first to ask for it.
    Rtl::IOCheck = false;
    Rtl::File missing;
    Rtl::Assign(missing, "NOSUCH.DAT");
    Rtl::Reset(missing);
    Rtl::IOCheck = true;
    // Emptied here so that the entries counted below come from drawing the caption alone.
    ToneLog::Clear();
    MenuSt::FrontHdrViewport();
    MenuSt::F2label();
    // One beep makes two entries: the 800 Hz tone going on, and 0 Hz for silence 20,000
    // microseconds (20 ms) later.
    ASSERT_EQ(ToneLog::Entries().size(), 2u);
    EXPECT_EQ(ToneLog::Entries()[0].hz, 800);
    EXPECT_EQ(ToneLog::Entries()[1].hz, 0);
    EXPECT_EQ(ToneLog::Entries()[1].at_us - ToneLog::Entries()[0].at_us, 20000);
    EXPECT_EQ(Rtl::IOResult(), 0);
    MenuSt::F2label();  // the error was cleared by the query
    EXPECT_EQ(ToneLog::Entries().size(), 2u);
}

// ---------------------------------------------------------------- meters and clocks

// Columns of row 4 of one half of the meter (50 columns), as colours.
std::vector<std::uint8_t> MeterRow(const std::vector<std::uint8_t>& page, int x0) {
    // Row 4 is the middle of the bar's rows 1 to 7. The right half starts at column 54, the left
    // one at column 1.
    std::vector<std::uint8_t> row;
    for (int x = x0; x < x0 + 50; ++x) row.push_back(page[4 * 640 + x]);
    return row;
}

// A half of the meter as it should be: green columns, then red ones in
// [red_from, red_to], black elsewhere.
std::vector<std::uint8_t> Half(int green_from, int green_to, int red_from = 1, int red_to = 0) {
    // A range whose start lies past its end paints nothing: the default 1 to 0 means no red, and
    // Half(1, 0) is an empty meter. Red is painted last and wins where the two overlap.
    std::vector<std::uint8_t> row(50, Graph::Black);
    for (int x = green_from; x <= green_to; ++x) row[x] = Graph::Green;
    for (int x = red_from; x <= red_to; ++x) row[x] = Graph::Red;
    return row;
}

struct MeterCase {
    double peak;                      // the positive peak; the negative one is its opposite
    std::vector<std::uint8_t> right;  // the right half from its first column
    std::vector<std::uint8_t> left;
};

// x = 10 ln(peak) + 1 pixels: 29 gives 34.67 (green to 35), 30 gives 35.01
// (red from 35), 1 gives 1, 128 gives 49.52 (the whole half).
TEST_F(RunScreen, MeterBarsGrowFromTheMiddleAndTurnRedPast35Pixels) {
    // The left half is mirrored: its column 49 is next to the middle and the bar grows towards 0.
    // Peak 29 rounds to 35 pixels, which fill 15 to 49 there, and peak 1 fills just column 49.
    // Peak 0.5 gives 10 ln(0.5) + 1 = -5.9, so nothing is drawn.
    const MeterCase cases[] = {
        {29, Half(0, 35), Half(15, 49)},
        // Left, the red bar runs from 15 to 14: the library draws it over both columns.
        {30, Half(0, 34, 35, 35), Half(15, 49, 14, 15)},
        {1, Half(0, 1), Half(49, 49)},
        {128, Half(0, 34, 35, 49), Half(15, 49, 0, 14)},
        {0.5, Half(1, 0), Half(1, 0)},
    };
    for (const MeterCase& c : cases) {
        // Cleared for each peak, so that a longer bar from the case before cannot be taken for
        // part of this one.
        Graph::ClearDevice();
        MenuSt::VUMeter(c.peak, -c.peak);
        const Pixels page = Snap(0);
        EXPECT_EQ(MeterRow(page, 54), c.right) << c.peak;
        EXPECT_EQ(MeterRow(page, 1), c.left) << c.peak;
        // The bars are seven rows high.
        for (int x = 1; x <= 103; ++x) EXPECT_EQ(At(page, x, 1), At(page, x, 7)) << c.peak << " column " << x;
    }
}

// The numbers: the negative peak at most 0, the positive at least 0, three wide.
TEST_F(RunScreen, MeterNumbersAndTheEmptyLeftBarOfAFlatBlock) {
    struct Numbers {
        double a, b;
        const char *a_text, *b_text;
    };
    // In the last case both peaks have the wrong sign, -3 and 5, and both become 0. "-128" needs
    // four characters and is shown in full, as three is the least width and not a limit.
    for (const Numbers& n :
         {Numbers{0, 0, "  0", "  0"}, Numbers{37, -128, " 37", "-128"}, Numbers{-3, 5, "  0", "  0"}}) {
        Graph::ClearDevice();
        MenuSt::VUMeter(n.a, n.b);
        const Pixels shown = Snap(0);
        const Pixels expected = Expected([&] {
            Graph::SetViewPort(0, 20, 103, 28, true);
            Graph::SetColor(Graph::Yellow);
            // The negative peak's number stands on the left at 10, the positive one's on the right
            // at 70, under their halves of the meter.
            Text(kBitmap, 1, kL, kT, 10, 0, n.b_text);
            Text(kBitmap, 1, kL, kT, 70, 0, n.a_text);
        });
        EXPECT_EQ(Differences(shown, expected, 0, 20, 103, 28), 0) << n.a_text << " / " << n.b_text;
        // Holds for the cases with b at 0 and 5, where no negative peak exists. The -128 case has
        // a left bar and is skipped.
        if (n.b > -1) {
            EXPECT_EQ(MeterRow(shown, 1), Half(1, 0)) << "empty left bar";
        }
    }
}

// The run loop's meter: the block's peaks, then the waterfall's viewport
// and drawing point as they were.
TEST_F(RunScreen, ShowLevelDrawsTheBlocksPeaksAndGivesTheDataWindowBack) {
    MenuSt::setdatawindow();
    Graph::MoveTo(100, 50);
    // Unequal peaks, a full right half against a single left column, so that swapped sides would
    // be noticed.
    Varibl::MaxInPeak = 128;
    Varibl::MinInPeak = -1;
    MenuSt::ShowLevel();
    const Pixels page = Snap(0);
    EXPECT_EQ(MeterRow(page, 54), Half(0, 34, 35, 49));
    EXPECT_EQ(MeterRow(page, 1), Half(49, 49));
    Graph::ViewPortType viewport{};
    Graph::GetViewSettings(viewport);
    EXPECT_EQ(viewport.y1, 80);
    EXPECT_EQ(Graph::GetX(), 100);
    EXPECT_EQ(Graph::GetY(), 50);
}

TEST_F(RunScreen, MeterFrameWithItsTicks) {
    Graph::SetTextJustify(kL, kT);
    // Raised beforehand, so the check below proves that setVUMeter lowers it.
    MenuSt::menuup = true;
    MenuSt::setVUMeter();
    EXPECT_TRUE(Varibl::useVU);
    EXPECT_FALSE(MenuSt::menuup);
    const Pixels page = Snap(0);
    // Left frame ticks at 12, 25, 38 top and bottom; right frame at 13, 26, 39
    // on top and 12, 25, 38 below, from its corner at 53.
    struct Dot {
        int x, y;
        std::uint8_t colour;
    };
    // Colour 15 is the white frame and 0 a black gap in it: ticks are gaps. On the right frame, 53
    // + 13 = 66 is black on top and 53 + 12 = 65 black below, each with a white pixel on the
    // opposite edge. Column 52 is the space between the frames.
    for (const Dot& d : {Dot{0, 0, 15}, Dot{51, 8, 15}, Dot{11, 0, 15}, Dot{12, 0, 0}, Dot{25, 0, 0}, Dot{38, 0, 0},
                         Dot{12, 8, 0}, Dot{38, 8, 0}, Dot{53, 0, 15}, Dot{104, 8, 15}, Dot{65, 0, 15}, Dot{66, 0, 0},
                         Dot{79, 0, 0}, Dot{92, 0, 0}, Dot{65, 8, 0}, Dot{66, 8, 15}, Dot{91, 8, 0}, Dot{52, 4, 0}})
        EXPECT_EQ(At(page, d.x, d.y), d.colour) << d.x << "," << d.y;
    const Pixels expected = Expected([] {
        Graph::SetViewPort(0, 10, 85, 18, true);
        Graph::SetColor(Graph::White);
        Text(kBitmap, 1, kL, kT, 22, 0, "-");
        Text(kBitmap, 1, kL, kT, 75, 0, "+");
        // A second viewport, lying between the "-" and the "+" without touching either, so the
        // drawing order does not matter.
        Graph::SetViewPort(41, 12, 66, 20, true);
        Graph::SetColor(Graph::LightGray);
        Text(kBitmap, 1, kL, kT, 0, 0, "Lvl");
    });
    EXPECT_EQ(Differences(page, expected, 0, 10, 105, 20), 0);
}

// Switching the meter redraws both pages and restarts the waterfall at the
// top of page 0, in the data window, even after the pages have flipped.
TEST_F(RunScreen, MeterSwitchRedrawsTheScreenAndRestartsTheWaterfall) {
    // Everything the switch must reset is first moved away from its starting value: the line
    // count, the shown and hidden pages, and the page being drawn on.
    Varibl::LineCnt = 120;
    Varibl::page0 = false;
    Varibl::view = 1;
    Varibl::hid = 0;
    Varibl::onpage = 1;
    MenuSt::VUMetersetup();
    EXPECT_TRUE(Varibl::useVU);
    EXPECT_EQ(Varibl::LineCnt, -1);
    EXPECT_TRUE(Varibl::page0);
    EXPECT_EQ(Varibl::view, 0);
    EXPECT_EQ(Varibl::hid, 1);
    EXPECT_EQ(Varibl::onpage, 0);
    Graph::ViewPortType viewport{};
    Graph::GetViewSettings(viewport);
    EXPECT_EQ(viewport.y1, 80) << "the data window";
    // The corner pixel of the meter's frame, looked for on both pages.
    EXPECT_EQ(At(Snap(0), 0, 0), Graph::White);
    EXPECT_EQ(At(Snap(1), 0, 0), Graph::White);
    // Moved off -1 again; otherwise the later check would pass even if setPercent left the count
    // alone.
    Varibl::LineCnt = 120;
    MenuSt::setPercent();
    EXPECT_FALSE(Varibl::useVU);
    EXPECT_EQ(Varibl::LineCnt, -1);
    // The meter's frames reach from column 0 to 104 and down to row 8; with the meter off that
    // area must be blank on both pages.
    EXPECT_EQ(Differences(Snap(0), Pixels(640 * 350, 0), 0, 0, 105, 8), 0);
    EXPECT_EQ(Differences(Snap(1), Pixels(640 * 350, 0), 0, 0, 105, 8), 0);
}

// 09:05:07 shows 0905: and 07; the period mark goes by the PC's minute:
// EAST in minutes 0, 1, 4, 5, ..., WEST in 2, 3, 6, 7, ...
TEST_F(RunScreen, ClockShowsHourMinuteSecondsAndThePeriod) {
    // Single digits show the padding: 9, 5 and 7 must appear as 09, 05 and 07.
    Varibl::HourZ = 9;
    Varibl::MinuteZ = 5;
    Varibl::SecondZ = 7;
    Varibl::bkulr = Graph::Blue;
    Varibl::datkulr = Graph::White;
    MenuSt::operationgraphics();  // the text style the clock comes back to
    for (std::uint16_t minute = 0; minute < 8; ++minute) {
        // Just MinuteA changes. The minutes on the clock come from MinuteZ and stay at 05 while
        // the period mark alternates.
        Varibl::MinuteA = minute;
        const char* period = minute % 4 < 2 ? "EAST" : "WEST";
        // The seconds are drawn in the small font at size 6, centred. Starting from the bitmap
        // font at left and top makes it visible if WriteTOD does not restore the style.
        Graph::SetTextStyle(kBitmap, Graph::HorizDir, 1);
        Graph::SetTextJustify(kL, kT);
        MenuSt::WriteTOD();
        Graph::TextSettingsType ts;
        Graph::GetTextSettings(ts);
        EXPECT_EQ(ts.Font, kBitmap) << "the text style comes back";
        EXPECT_EQ(ts.Horiz, kL);
        const Pixels expected = Expected([&] {
            Graph::SetViewPort(483, 40, 547, 61, true);
            Graph::SetColor(Graph::DarkGray);
            Graph::Rectangle(0, 0, 64, 21);
            Graph::SetFillStyle(Graph::SolidFill, Graph::Blue);
            // The bar stops one pixel short of the frame on the top, right and bottom, whose lines
            // lie at 0, 64 and 21.
            Graph::Bar(40, 1, 63, 20);
            Graph::SetColor(Graph::LightGray);
            Text(kBitmap, 1, kL, kT, 3, 2, "0905:");
            Graph::SetColor(Graph::Yellow);
            Text(kBitmap, 1, kL, kT, 5, 12, period);
            Graph::SetColor(Graph::White);
            Text(kSmall, 6, kC, kC, 53, 8, "07");
        });
        EXPECT_EQ(Differences(Snap(0), expected, 483, 40, 547, 61), 0) << "minute " << minute;
    }
}

// The day has no leading zero, the month is a three-letter name, and the year keeps its last two
// digits, with zeros: 2000 gives "00".
TEST_F(RunScreen, DateText) {
    EXPECT_EQ(MenuSt::DateText(21, 12, 2026), "21 Dec 26");
    EXPECT_EQ(MenuSt::DateText(1, 1, 2000), "1 Jan 00");
    EXPECT_EQ(MenuSt::DateText(9, 7, 1999), "9 Jul 99");
}

// The Az/El panel's values when the station's latitude and longitude are
// both known, else NO GRID SQR!.
TEST_F(RunScreen, AzElValuesNeedBothLatitudeAndLongitude) {
    // Three different colours, so a mix-up of background, numbers and captions would show.
    Varibl::bkulr = Graph::Blue;
    Varibl::datkulr = Graph::White;
    Varibl::ltrkulr = Graph::LightCyan;
    // Shared by both expected pictures: a panel of 37 by 49 pixels, split at row 24 into two
    // cells. The fills leave the lines of the frame uncovered.
    const auto frame = [] {
        Graph::SetViewPort(603, 0, 639, 48, true);
        Graph::SetColor(Graph::DarkGray);
        Graph::Rectangle(0, 0, 36, 48);
        Graph::Line(0, 24, 36, 24);
        Graph::SetFillStyle(Graph::SolidFill, Graph::Blue);
        Graph::Bar(1, 1, 35, 23);
        Graph::Bar(1, 25, 35, 47);
    };
    // Both pictures are made once, before the loop. Expected leaves page 0 active, which is where
    // the panel under test is then drawn.
    const Pixels values = Expected([&] {
        frame();
        Graph::SetColor(Graph::LightCyan);
        Text(kSmall, 4, kC, kC, 18, 1, "az");
        Text(kSmall, 4, kC, kC, 18, 27, "el");
        Graph::SetColor(Graph::White);
        Text(kSmall, 6, kC, kC, 18, 13, "127");
        Text(kSmall, 6, kC, kC, 18, 37, "23");
    });
    const Pixels no_location = Expected([&] {
        frame();
        Graph::SetColor(Graph::Yellow);
        Text(kBitmap, 1, kC, kC, 18, 5, "NO");
        Text(kBitmap, 1, kC, kC, 19, 22, "GRID");
        Text(kBitmap, 1, kC, kC, 18, 39, "SQR!");
    });
    struct Location {
        const char *lat, *lon;
        bool known;
    };
    for (const Location& l : {Location{"42.50N", "89.00W", true}, Location{"42.50N", "", false},
                              Location{"", "89.00W", false}, Location{"", "", false}}) {
        Varibl::p[1] = l.lat;
        Varibl::p[2] = l.lon;
        Graph::ClearDevice();
        MenuSt::MakeAzElFrame();
        // The same two values are passed for each location, so the choice between numbers and
        // message depends on p[1] and p[2] alone.
        MenuSt::AZELdisplay("127", "23");
        EXPECT_EQ(Differences(Snap(0), l.known ? values : no_location, 603, 0, 639, 48), 0)
            << "'" << l.lat << "' '" << l.lon << "'";
    }
}

// The panel on both pages while tracking the Moon; nothing without tracking;
// the shown page stays the active one.
TEST_F(RunScreen, AzElPanelOnBothPagesOnlyWhileTracking) {
    Varibl::MoonOrObject = true;
    for (const bool page0 : {true, false}) {
        // Set together with view and hid so that the three agree, once for each page on show.
        Varibl::page0 = page0;
        Varibl::view = page0 ? 0 : 1;
        Varibl::hid = page0 ? 1 : 0;
        for (const bool tracking : {false, true}) {
            Varibl::TrackONOff = tracking;
            for (std::uint16_t page : {0, 1}) {
                // Both pages are wiped, so a panel from the pass before cannot be counted in this
                // one.
                Graph::SetActivePage(page);
                Graph::ClearDevice();
            }
            // The clearing loop ends with page 1 active, so drawing is moved back to the shown
            // page, the state WriteAzEl has to preserve.
            Graph::SetActivePage(static_cast<std::uint16_t>(Varibl::view));
            MenuSt::WriteAzEl();
            for (std::uint16_t page : {0, 1})
                EXPECT_EQ(At(Snap(page, static_cast<std::uint16_t>(Varibl::view)), 603, 0),
                          tracking ? Graph::DarkGray : Graph::Black)
                    << "page " << page << (tracking ? " tracking" : "");
            // The shown page is still the one drawn on.
            Graph::SetViewPort(0, 0, 639, 349, true);
            Graph::PutPixel(300, 200, Graph::Magenta);
            EXPECT_EQ(
                At(Snap(static_cast<std::uint16_t>(Varibl::view), static_cast<std::uint16_t>(Varibl::view)), 300, 200),
                Graph::Magenta);
            // Drawing on both pages must not leave them flipped.
            EXPECT_EQ(Varibl::page0, page0);
        }
    }
}

}  // namespace
