// SPDX-License-Identifier: GPL-3.0-or-later
// mylatlon: station location texts, grid squares and the controller readout.
#include "astro/mylatlon.h"

#include <array>
#include <string>

#include "platform/Graph.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"

namespace mylatlon {

using Varibl::p;

namespace {

bool InRange(char c, char first, char last) { return c >= first && c <= last; }
bool GridSqrPrefix(char c) { return InRange(c, 'A', 'R'); }
bool GridSqrSuffix(char c) { return InRange(c, '0', '9'); }
// Upper case only, like the prefix. The 24 letters divide a square's 1 degree of latitude into
// steps of 2.5 minutes and its 2 degrees of longitude into steps of 5.
bool degmin(char c) { return InRange(c, 'A', 'X'); }

// The number before the first space, and the letter right after it (a
// blank when there is none).
double SignedDegrees(std::string_view text, char negative_letter) {
    // "42.50 S" splits into "42.50" and 'S'. Without a space the whole text is the number and the
    // letter is a blank, so the value keeps its own sign.
    const std::size_t space = text.find(' ');
    const std::string_view number = text.substr(0, space);
    const char letter = space != std::string_view::npos && space + 1 < text.size() ? text[space + 1] : ' ';
    double value = 0;
    std::int16_t code = 0;
    Rtl::Val(number, value, code);  // text that does not convert gives 0
    return letter == negative_letter ? -value : value;
}

// A setup field's bar in dark grey with its text in white, as the setup
// menu draws a field it is not editing.
void graybar(std::int16_t x, std::int16_t y, std::string_view text) {
    Graph::SetFillStyle(Graph::SolidFill, Graph::DarkGray);
    Graph::Bar(x, static_cast<std::int16_t>(y - 2), static_cast<std::int16_t>(x + 60),
               static_cast<std::int16_t>(y + 6));
    Graph::SetColor(Graph::White);
    Graph::OutTextXY(static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y - 4), text);
}

// Setup fields 1 to 3, where the setup menu places them.
void RedrawLocationFields() {
    struct Field {
        std::size_t index;
        std::int16_t x, y;
    };
    constexpr std::array<Field, 3> fields{{{1, 360, 70}, {2, 540, 70}, {3, 485, 130}}};
    // Text style and justification are put back at the end. The viewport is not: it stays the full
    // screen, and the colour and fill stay as graybar left them.
    Graph::TextSettingsType saved{};
    Graph::GetTextSettings(saved);
    Mouse::HideMouse();
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    for (const Field& f : fields) graybar(f.x, f.y, p[f.index].view());
    Graph::SetTextStyle(saved.Font, saved.Direction, saved.CharSize);
    Graph::SetTextJustify(saved.Horiz, saved.Vert);
    Mouse::ShowMouse();
}

// Degrees as "42.50 N": two decimals, at least `width` wide, then the
// letter of the sign.
std::string DegreesText(double degrees, int width, const char* positive, const char* negative) {
    // Two decimals already take four characters, so the widths 2 and 3 used here add no leading
    // space, which SignedDegrees would take for the end of the number. Zero gets the positive
    // letter.
    if (degrees >= 0) return Rtl::Str(degrees, width, 2) + positive;
    return Rtl::Str(-degrees, width, 2) + negative;
}

}  // namespace

void ResetState() { state = {}; }

// The value is parsed from the stored text, so it matches what p[1] holds. South is negative.
void RemoveNS(std::string_view line) {
    p[1] = line;
    Varibl::rawulatd = SignedDegrees(p[1].view(), 'S');
}

// Longitude counts west as positive, the opposite of CalcLong: "74.00 W" gives 74 and "13.40 E"
// gives -13.4.
void RemoveEW(std::string_view line) {
    p[2] = line;
    Varibl::rawulond = SignedDegrees(p[2].view(), 'E');
}

// The flag is cleared first and set again only by Task6b, so a refused grid leaves it false and
// the location texts untouched.
void IsItAGrdSqr(std::string_view grid) {
    AGrdSqr_OK = false;
    std::string square(grid);
    // M is twelve steps from A: 30 minutes of latitude and 60 of longitude, half of the square
    // each way. A fifth character is dropped.
    if (square.size() == 4 || square.size() == 5) square = square.substr(0, 4) + "MM";  // the square's centre
    // The length test comes first and keeps the indexing within the text. Characters after the
    // sixth are ignored.
    const bool valid = square.size() >= 6 && GridSqrPrefix(square[0]) && GridSqrPrefix(square[1]) &&
                       GridSqrSuffix(square[2]) && GridSqrSuffix(square[3]) && degmin(square[4]) && degmin(square[5]);
    if (!valid) return;
    Task6b(square);
    RedrawLocationFields();
}

// Expects at least six characters already checked by the caller, since CalcLat and CalcLong index
// them unchecked.
void Task6b(std::string_view grid) {
    lat = DegreesText(CalcLat(grid), 2, " N", " S");
    p[1] = lat;
    long_ = DegreesText(CalcLong(grid), 3, " E", " W");
    p[2] = long_;
    AGrdSqr_OK = true;
}

// The southern edge of the small square. "FN31PR" gives 130 - 90 + 1 = 41, plus 17 * 2.5 / 60,
// about 41.71.
double CalcLat(std::string_view gridinfo) {
    const std::int16_t whole = static_cast<std::int16_t>((gridinfo[1] - 'A') * 10 - 90 + (gridinfo[3] - '0'));
    return whole + (gridinfo[5] - 'A') * 2.5 / 60;
}

// The western edge, east positive. "FN31PR" gives 100 - 180 + 6 = -74, plus 15 * 5 / 60, so
// -72.75.
double CalcLong(std::string_view gridinfo) {
    const std::int16_t whole = static_cast<std::int16_t>((gridinfo[0] - 'A') * 20 - 180 + (gridinfo[2] - '0') * 2);
    return whole + (gridinfo[4] - 'A') * 5.0 / 60;
}

void WriteMyLatLon(std::string_view az, std::string_view el, std::int16_t bk, std::int16_t dk, std::int16_t lk) {
    std::int16_t code = 0;
    std::int16_t azimuth = 0;
    Rtl::Val(az, azimuth, code);
    std::int16_t A = static_cast<std::int16_t>(azimuth + 180);
    // The azimuth is shown turned by half a circle: 127 gives 307 and 200 gives 20, while 180
    // stays 360 rather than 0.
    if (A > 360) A = static_cast<std::int16_t>(A - 360);
    double elevation = 0;
    Rtl::Val(el, elevation, code);
    // A linear scale with an offset: elevation 0 shows 17 and 35 shows 73 + 17 = 90.
    const double E = elevation * 2.085714285714286 + 17;  // 73/35
    const std::string atext = Rtl::Str(A, 3);
    const std::string etext = Rtl::Str(E, 3, 0);

    Mouse::HideMouse();
    Graph::TextSettingsType saved{};
    Graph::GetTextSettings(saved);
    Graph::SetViewPort(536, 67, 638, 78, false);
    Graph::ClearViewPort();
    Graph::SetFillStyle(Graph::SolidFill, static_cast<std::uint16_t>(bk));
    Graph::Bar(0, 0, 102, 11);
    // One pixel larger on each side than the viewport before, so the frame surrounds the filled
    // bar. This viewport remains set on return.
    Graph::SetViewPort(535, 66, 639, 79, false);
    Graph::SetColor(Graph::DarkGray);
    Graph::Rectangle(0, 0, 104, 13);
    Graph::SetTextJustify(Graph::LeftText, Graph::CenterText);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetColor(static_cast<std::uint16_t>(lk));
    Graph::OutTextXY(3, 8, "Az");
    Graph::OutTextXY(57, 8, "El");
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 6);
    Graph::SetColor(static_cast<std::uint16_t>(dk));
    Graph::OutTextXY(17, 5, atext);
    Graph::OutTextXY(70, 5, etext);
    Graph::SetTextJustify(saved.Horiz, saved.Vert);
    Graph::SetTextStyle(saved.Font, saved.Direction, saved.CharSize);
    Mouse::ShowMouse();
}

}  // namespace mylatlon
