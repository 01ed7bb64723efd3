// SPDX-License-Identifier: GPL-3.0-or-later
// Config: the tracking box of the setup page: tracking on/off, Moon or
// object, and the RA/Dec value window with its two tabs.
#include <array>
#include <string_view>

#include "config/Config.h"
#include "platform/Graph.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"

namespace Config {

using Varibl::MoonOrObject;
using Varibl::TrackONOff;

namespace {

// Leaves the solid fill style and its colour set for whatever draws next. Both corners belong to
// the bar, so callers pass coordinates one pixel inside a frame to keep its lines.
void Fill(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint16_t colour) {
    Graph::SetFillStyle(Graph::SolidFill, colour);
    Graph::Bar(x1, y1, x2, y2);
}

// A word in black, left/top, with its first letter underlined.
void Underlined(std::int16_t x, std::int16_t y, std::string_view word) {
    Graph::SetColor(Graph::Black);
    Graph::OutTextXY(x, y, word);
    // The width is measured in the font now in force, so the text style must be set before the
    // call. The last pixel is x + w - 1: a letter 6 wide at x 110 is underlined from 110 to 115.
    const auto w = static_cast<std::int16_t>(Graph::TextWidth(word.substr(0, 1)));
    Graph::Line(x, static_cast<std::int16_t>(y + 9), static_cast<std::int16_t>(x + w - 1),
                static_cast<std::int16_t>(y + 9));
}

// Larger than the dot (radii 6 and 4 against 3 and 2) and on the same centre, so drawing it also
// wipes out a dot.
void SelectorCircle(std::int16_t x, std::int16_t y) {
    Graph::SetFillStyle(Graph::SolidFill, Graph::White);
    Graph::SetColor(Graph::White);
    Graph::FillEllipse(x, y, 6, 4);
}

void SelectorDot(std::int16_t x, std::int16_t y) {
    Graph::SetFillStyle(Graph::SolidFill, Graph::Black);
    Graph::SetColor(Graph::Black);
    Graph::FillEllipse(x, y, 3, 2);
}

// The selected text: RA or Dec.
Rtl::PStr<15>& Selected() { return RADEC ? RAstr : DECstr; }

// A tab polygon from x; selected: white with black text, else dark grey with white.
void Tab(std::int16_t x, std::string_view caption, bool selected) {
    // The first point is repeated to close the outline. The tab is 33 wide at the top and 23 at
    // the bottom; starting at 175 and 208, the two tabs meet at their upper corner.
    const std::array<Graph::PointType, 5> tab{{{x, 110},
                                               {static_cast<std::int16_t>(x + 5), 122},
                                               {static_cast<std::int16_t>(x + 28), 122},
                                               {static_cast<std::int16_t>(x + 33), 110},
                                               {x, 110}}};
    FullScreen();
    Graph::SetFillStyle(Graph::SolidFill, selected ? Graph::White : Graph::DarkGray);
    Graph::SetColor(Graph::White);
    Graph::FillPoly(static_cast<std::uint16_t>(tab.size()), tab.data());
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::CenterText, Graph::TopText);
    Graph::SetColor(selected ? Graph::Black : Graph::White);
    Graph::OutTextXY(static_cast<std::int16_t>(x + 17), 110, caption);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
}

// The cyan title over the value window names the selected text.
void ValueTitle() {
    // Stays inside the frame drawn from (155, 88) to (260, 99), so the title can be repainted
    // without redrawing the frame.
    Fill(156, 89, 259, 98, Graph::Cyan);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(Graph::Black);
    Graph::OutTextXY(172, 88, RADEC ? "Right Ascension" : "  Declination");
}

void TabRow(std::uint16_t colour) {
    FullScreen();
    // The row is filled before the tabs, which it would otherwise cover. Both tabs take their
    // state from RADEC, so exactly one is drawn selected.
    Fill(156, 111, 259, 123, colour);
    tab1(RADEC ? 1 : 0);
    tab2(RADEC ? 0 : 1);
}

}  // namespace

void RADECSetup() {
    FullScreen();
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(Graph::White);
    Graph::Rectangle(50, 78, 260, 124);
    Graph::Line(50, 88, 260, 88);
    Graph::Rectangle(155, 88, 260, 99);
    Graph::Rectangle(155, 99, 260, 110);
    Graph::Rectangle(155, 110, 260, 124);

    Fill(51, 79, 259, 87, Graph::LightGray);
    Underlined(110, 77, "TRACKING");
    Fill(184, 79, 210, 87, Graph::LightGray);
    Graph::SetColor(Graph::Black);
    Graph::OutTextXY(186, 77, "ON");
    // The circle comes first, since it would paint over the dot.
    TrackDotCircle();
    if (TrackONOff) TrackDot();

    Fill(51, 89, 154, 123, Graph::LightGray);
    Graph::SetColor(Graph::White);
    Graph::Line(102, 89, 102, 123);
    Underlined(65, 88, "MOON");
    Underlined(110, 88, "OBJECT:");
    if (MoonOrObject) moondot();
    else objectdot();

    // Must be set before the calls below: the title, the tabs and the value all read it. The page
    // therefore opens on right ascension.
    RADEC = true;
    ValueTitle();
    TrackWindowActiveBarsDim();
    UnHighLightValWindow();
}

// ---------------------------------------------------------------- selectors

void TrackOn() {
    TrackONOff = true;
    // Needs no circle first: setup or TrackOFF has already drawn it.
    TrackDot();
}

void TrackOFF() {
    TrackONOff = false;
    // Repainting the circle is what removes the dot.
    TrackDotCircle();
}

void ChangeTrackDot() {
    // TrackOn and TrackOFF draw without hiding the pointer, so it is done here around both.
    Mouse::HideMouse();
    if (TrackONOff) TrackOFF();
    else TrackOn();
    Mouse::ShowMouse();
}

void TrackDot() { SelectorDot(177, 83); }

void TrackDotCircle() { SelectorCircle(177, 83); }

void MoonDotCircle() { SelectorCircle(76, 110); }

void ObjectDotCircle() { SelectorCircle(130, 110); }

// Both circles are repainted, so the dot goes whichever side had it. This only draws; MoonOrObject
// is left as it is.
void moondot() {
    MoonDotCircle();
    ObjectDotCircle();
    SelectorDot(76, 110);
}

void objectdot() {
    MoonDotCircle();
    ObjectDotCircle();
    SelectorDot(130, 110);
}

// ---------------------------------------------------------------- the RA/Dec editor

void tab1(std::int16_t s) { Tab(175, "ra", s == 1); }

void tab2(std::int16_t s) { Tab(208, "dec", s == 1); }

void ValBkGndBlue() { Fill(156, 100, 259, 109, Graph::Blue); }

void WriteVal(std::int16_t s) {
    FullScreen();
    if (s == 1) ValBkGndBlue();
    else Fill(156, 100, 259, 109, Graph::Black);
    const std::string_view text = Selected().view();
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(Graph::Yellow);
    // Centres the text about x 207 at 7 pixels a character, halving the count in whole numbers: 6
    // characters start at 186, 5 at 193, a full 15 at 158, and an empty text draws nothing.
    Graph::OutTextXY(static_cast<std::int16_t>(207 - 7 * static_cast<std::int16_t>(text.size() / 2)), 98, text);
}

void HighLightValWindow() { WriteVal(1); }

void UnHighLightValWindow() { WriteVal(0); }

void TrackWindowActiveBars() { TabRow(Graph::Red); }

void TrackWindowActiveBarsDim() { TabRow(Graph::LightGray); }

void RADECval(char ch) {
    // Bound before a tab switch can change RADEC, so it is used only by the editing branches; the
    // redraw at the end selects the text afresh.
    Rtl::PStr<15>& text = Selected();
    Mouse::HideMouse();
    if (ch == 8) {
        // The length check keeps a backspace on an empty text from taking the length below zero.
        if (!text.empty()) text.SetLength(text.Length() - 1);
        chngmade = true;
    } else if (ch == '.' || (ch >= '0' && ch <= '9')) {
        text = text + std::string_view(&ch, 1);
        chngmade = true;
    } else if (ch == 'r' || ch == 'd') {
        // 'r' selects right ascension and 'd' declination, lower case only. Switching alters no
        // value, so chngmade is not touched.
        RADEC = ch == 'r';
        ValueTitle();
        TrackWindowActiveBars();
    }
    // Nothing else can be typed here.
    HighLightValWindow();
    Mouse::ShowMouse();
}

}  // namespace Config
