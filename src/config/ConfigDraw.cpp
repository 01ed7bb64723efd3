// SPDX-License-Identifier: GPL-3.0-or-later
// Config: the setup page's buttons, field bars and the arrow above CUST.
#include <array>

#include "config/Config.h"
#include "display/MenuSt.h"
#include "display/kulrsel.h"
#include "platform/Graph.h"
#include "state/Varibl.h"

namespace Config {

using Varibl::p;

namespace {

// A field's bar in `colour` with its text in white.
void FieldBar(std::int16_t lo, std::uint16_t colour) {
    // No bounds check here, so lo must be 1 to 13. Field 18 has no bar and would index past the
    // tables, which is why stepthruwindows tests for it first. Field 4 sits at (200, 150): bar
    // (200, 148)-(260, 156), text at (201, 146), drawn after the bar so that the fill does not
    // cover it.
    const std::int16_t x = xpos[static_cast<std::size_t>(lo)], y = ypos[static_cast<std::size_t>(lo)];
    Graph::SetFillStyle(Graph::SolidFill, colour);
    Graph::Bar(x, static_cast<std::int16_t>(y - 2), static_cast<std::int16_t>(x + 60),
               static_cast<std::int16_t>(y + 6));
    Graph::SetColor(Graph::White);
    Graph::OutTextXY(static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y - 4),
                     p[static_cast<std::size_t>(lo)].view());
}

// A setup button with its caption centred at (cx, cy) of the button.
void Button(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t kulr, std::uint16_t ink,
            std::int16_t cx, std::int16_t cy, std::string_view caption) {
    // This comes first because it moves the viewport onto the button, which makes cx and cy count
    // from the button's corner.
    MakeBar(x1, y1, x2, y2, kulr);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::SetColor(ink);
    Graph::OutTextXY(cx, cy, caption);
}

// Brings back the clipped full screen and left/top text afterwards, since callers go on drawing in
// screen coordinates.
void CustButton(std::int16_t y2, std::int16_t kulr, std::uint16_t ink) {
    Button(440, 249, 469, y2, kulr, ink, 14, 8, "CUST");
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
}

}  // namespace

void FullScreen() { Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true); }

void MakeBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t kulr) {
    struct Face {
        std::uint16_t pattern, colour;
    };
    // The position in this table is the kulr code itself, so rows must not be reordered.
    constexpr std::array<Face, 8> faces{{{Graph::SolidFill, Graph::LightGray},
                                         {Graph::SolidFill, Graph::Red},
                                         {Graph::SolidFill, Graph::DarkGray},
                                         {Graph::SolidFill, Graph::Yellow},
                                         {Graph::SolidFill, Graph::Black},
                                         {Graph::SolidFill, Graph::White},
                                         {Graph::SolidFill, Graph::Blue},
                                         {Graph::CloseDotFill, Graph::Cyan}}};
    // The range test comes before the cast, as a negative kulr would turn into a huge index. Any
    // code outside 0..7 gives light grey.
    const Face face = kulr >= 0 && kulr < 8 ? faces[static_cast<std::size_t>(kulr)] : faces[0];
    MenuSt::RaisedBar(x1, y1, x2, y2, face.pattern, face.colour);
}

void graybar(std::int16_t lo) { FieldBar(lo, Graph::DarkGray); }

void RedFirstBar(std::int16_t lo) { FieldBar(lo, Graph::Red); }

void MakeArrow() {
    // The arrow's points are screen coordinates, and ShowHelpRows calls this with the viewport
    // still on the help box.
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::SetFillStyle(Graph::SolidFill, Graph::DarkGray);
    Graph::SetColor(Graph::LightGray);
    Graph::FillPoly(static_cast<std::uint16_t>(CustArrow.size()), CustArrow.data());
    // Traced by hand around CustArrow, so it has to be changed together with it.
    constexpr std::array<Graph::PointType, 8> outline{
        {{445, 236}, {453, 228}, {461, 236}, {457, 236}, {457, 246}, {449, 246}, {449, 236}, {445, 236}}};
    // The last point repeats the first, so the eight points give seven lines and a closed shape.
    for (std::size_t i = 1; i < outline.size(); ++i)
        Graph::Line(outline[i - 1].X, outline[i - 1].Y, outline[i].X, outline[i].Y);
}

// Draws CUST raised but leaves kulrmode alone, unlike NormalPersButton. The viewport is reset
// once, after the last button.
void MenuButtons() {
    Button(440, 249, 469, 268, 0, Graph::Black, 14, 8, "CUST");
    Button(484, 249, 511, 268, 0, Graph::Black, 13, 8, "HELP");
    Button(526, 249, 552, 268, 0, Graph::Black, 13, 8, "EXIT");
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
}

void InversePersButton() {
    // The pressed face reaches down to 269, one pixel lower than the raised one.
    CustButton(269, 1, Graph::White);
    kulrsel::kulrmode = true;
}

void NormalPersButton() {
    CustButton(268, 0, Graph::Black);
    kulrsel::kulrmode = false;
}

}  // namespace Config
