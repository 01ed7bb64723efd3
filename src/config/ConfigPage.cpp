// SPDX-License-Identifier: GPL-3.0-or-later
// Config: the setup page as it is drawn when the menu opens, and the two
// level boxes beside the bias and integration fields.
#include <array>
#include <string_view>

#include "config/Config.h"
#include "platform/Graph.h"
#include "state/Varibl.h"

namespace Config {

namespace {

struct Label {
    std::int16_t field;
    std::string_view text;
};
// Right-justified at x 180, two pixels above the field's bar.
constexpr std::array<Label, 10> labels{{{13, "        S/N graphical display:"},
                                        {4, "       Auto Recording [On/Off]:"},
                                        {5, "  Drive for Temp Record Buffer:"},
                                        {6, "        ( not currently used ):"},
                                        {7, "Display Time/Sequence [On/Off]:"},
                                        {8, "GMT [0] or Local Offset [hrs]:"},
                                        {9, "       ( not currently used ):"},
                                        {10, "             VUMeter [On/Off]:"},
                                        {11, "                       DCBias:"},
                                        {12, "Time integ [0.5 sec intrvals]:"}}};

// A small button of the level boxes, its caption in the bitmap font.
void LevelButton(std::int16_t y1, std::int16_t y2, std::string_view caption) {
    MakeBar(300, y1, 311, y2, 0);
    Graph::SetColor(Graph::Black);
    Graph::OutTextXY(5, 6, caption);
}

// A level box: cleared, the number in yellow in its middle.
void LevelBox(std::int16_t y1, std::int16_t y2, std::string_view text) {
    const Graph::TextSettingsType saved = [] {
        Graph::TextSettingsType t{};
        Graph::GetTextSettings(t);
        return t;
    }();
    Graph::SetViewPort(273, y1, 298, y2, true);
    Graph::ClearViewPort();
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::SetColor(Graph::Yellow);
    Graph::OutTextXY(12, 9, text);
    FullScreen();
    Graph::SetTextStyle(saved.Font, saved.Direction, saved.CharSize);
    Graph::SetTextJustify(saved.Horiz, saved.Vert);
}

}  // namespace

void PageLayout() {
    FullScreen();
    Graph::SetColor(Graph::White);
    Graph::SetFillStyle(Graph::SolidFill, Graph::DarkGray);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::OutTextXY(320, 10, "KORVEL SETUP MENU");
    Graph::OutTextXY(320, 40, "Use TAB or Mouse to select change item. Alt-H or Mouse for HELP. C/R when done.");
    graybar(1);
    graybar(2);
    // One label centred at (360, 70) in the original, whose wider spaces kept
    // both words clear of the bars; here each part ends just left of its bar.
    Graph::SetTextJustify(Graph::RightText, Graph::CenterText);
    Graph::OutTextXY(static_cast<std::int16_t>(xpos[1] - 5), 70, "Station Location:    Latitude");
    Graph::OutTextXY(static_cast<std::int16_t>(xpos[2] - 5), 70, "Longitude");
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::OutTextXY(320, 100, "                                              OR");
    graybar(3);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::OutTextXY(320, 130, "                                      Grid Square");

    for (const Label& l : labels) {
        const std::int16_t y = ypos[static_cast<std::size_t>(l.field)];
        Graph::SetTextJustify(Graph::RightText, Graph::TopText);
        Graph::SetColor(Graph::White);
        Graph::OutTextXY(180, static_cast<std::int16_t>(y - 4), l.text);
        Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
        graybar(l.field);
    }

    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    LevelButton(279, 290, "b");
    LevelButton(291, 301, "B");
    LevelButton(305, 316, "+");
    LevelButton(317, 327, "-");
    FullScreen();
    Graph::SetColor(Graph::White);
    Graph::Rectangle(272, 279, 299, 301);
    Graph::Rectangle(272, 305, 299, 327);

    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    MakeArrow();
    MenuButtons();
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetFillStyle(Graph::SolidFill, Graph::DarkGray);
    Graph::SetColor(Graph::White);
}

void BiasLvl() { LevelBox(281, 300, Varibl::p[11].view()); }

void IntegrationLvl() { LevelBox(306, 326, Varibl::p[12].view()); }

}  // namespace Config
