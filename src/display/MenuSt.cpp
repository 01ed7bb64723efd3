// SPDX-License-Identifier: GPL-3.0-or-later
// MenuSt: the run screen. The header band and both frequency scales are
// drawn alike on both pages; the small readouts are redrawn in place.
#include "display/MenuSt.h"

#include <cmath>
#include <string>

#include "astro/RA_DEC.h"
#include "astro/Timeadj.h"
#include "astro/azel36.h"
#include "astro/mylatlon.h"
#include "engine/FFTUn.h"
#include "engine/WinRol.h"
#include "engine/longterm.h"
#include "measure/dbscale.h"
#include "platform/Crt.h"
#include "platform/Dos.h"
#include "platform/Graph.h"
#include "platform/Speaker.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"

namespace MenuSt {

using namespace Varibl;

namespace {

// State no other module uses.
struct Local {
    // Text settings saved around a panel update: by operationgraphics and the
    // colour-level routines (restored by Returnfont), by PlotScale, and by the
    // per-line readouts.
    Graph::TextSettingsType oldstyle, B4Plot, lastset;
    Rtl::PStr<2> hour, min, sec;  // the clock's fields
};
Local local;
auto& oldstyle = local.oldstyle;
auto& B4Plot = local.B4Plot;
auto& lastset = local.lastset;
auto& hour = local.hour;
auto& min = local.min;
auto& sec = local.sec;

// Caption style of the header: small font, light grey, left/top.
void CaptionStyle() {
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(Graph::LightGray);
}

// Black text centred on a button drawn by MakeBar (the viewport is on it).
void ButtonText(std::uint16_t font, std::uint16_t size, std::int16_t x, std::int16_t y, std::string_view s) {
    Graph::SetTextStyle(font, Graph::HorizDir, size);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::SetColor(Graph::Black);
    Graph::OutTextXY(x, y, s);
}

// Clears a header rectangle given in screen coordinates; the header
// viewport is current afterwards.
void ClearArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    Graph::SetViewPort(x1, y1, x2, y2, true);
    Graph::ClearViewPort();
    FrontHdrViewport();
}

// A function-key button (15 x 11 pixels, on row 10) with its key name;
// leaves the header viewport and the caption style for the caption.
void FKeyButton(std::int16_t x1, std::string_view key) {
    MakeBar(x1, 10, static_cast<std::int16_t>(x1 + 15), 21, 0);
    ButtonText(Graph::SmallFont, 4, 7, 4, key);
    FrontHdrViewport();
    CaptionStyle();
}

// A function key with a plain two-line caption.
void FKeyLabel(std::int16_t x1, std::string_view key, std::int16_t x, std::string_view top, std::int16_t bottom_y,
               std::string_view bottom) {
    FKeyButton(x1, key);
    Graph::OutTextXY(x, 22, top);
    Graph::OutTextXY(x, bottom_y, bottom);
}

// Draws on the active page, then, when `both`, again on page 1, which is
// left active.
template <typename Draw>
void OnPageZeroThenOne(bool both, Draw draw) {
    draw();
    if (!both) return;
    Graph::SetActivePage(1);
    draw();
}

// Black lines across a caption: rows first_row, first_row + 2, ... last_row.
void StrikeOut(std::int16_t x1, std::int16_t x2, std::int16_t first_row, std::int16_t last_row) {
    Graph::SetColor(Graph::Black);
    for (std::int16_t y = first_row; y <= last_row; y = static_cast<std::int16_t>(y + 2)) Graph::Line(x1, y, x2, y);
}

// The colour-level box's value area cleared, then `s` centred in it in yellow.
void LevelBoxText(std::uint16_t font, std::uint16_t size, std::int16_t x, std::int16_t y, std::string_view s) {
    Graph::SetViewPort(46, 33, 73, 52, true);
    Graph::ClearViewPort();
    Graph::SetTextStyle(font, Graph::HorizDir, size);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::SetColor(Graph::Yellow);
    Graph::OutTextXY(x, y, s);
}

// The colour level as the box shows it: at most 3 characters.
std::string LevelText() { return Rtl::PStr<3>(Rtl::Str(ColorLevel)).str(); }

void ColorLevelShown() {
    if (Auto) ColorLevelAuto("Auto");
    else ColorLevelValue(LevelText());
}

// Pixel column of frequency f (hertz) on the scales.
std::int16_t ScaleColumn(std::int16_t f) {
    return static_cast<std::int16_t>(
        Rtl::Round((f * static_cast<long double>(Period) - MinZ) * static_cast<long double>(XStep)));
}

long double ScaleEnd() { return MaxZ * static_cast<long double>(XStep); }

void ScaleLabel(std::int16_t X, std::int16_t f) {
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(Graph::Yellow);
    const std::string text = Rtl::Str(f / 1000.0, 0, 1);
    Graph::OutTextXY(static_cast<std::int16_t>(X - 6), 61, text);
    Graph::OutTextXY(static_cast<std::int16_t>(X - 6), 340, text);
}

void MajorTick(std::int16_t X) {
    Graph::Line(static_cast<std::int16_t>(X + 1), 74, static_cast<std::int16_t>(X + 1), 79);
    // Kept as it was: below, tick and label both start at row 340, so the tick crosses the digits' tops.
    Graph::Line(static_cast<std::int16_t>(X + 1), 340, static_cast<std::int16_t>(X + 1), 344);
}

void MinorTick(std::int16_t x) {
    Graph::Line(x, 78, x, 79);
    Graph::Line(x, 340, x, 341);
}

// The window name under F6 on the active page.
void SmoothFilterName() {
    Graph::SetColor(Graph::LightGray);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetViewPort(357, 32, 406, 48, true);
    Graph::ClearViewPort();
    switch (WindowFilter) {
    case 0: Graph::OutTextXY(1, -2, "OFF"); break;
    case 1: Graph::OutTextXY(1, -2, "Parzen"); break;
    case 2: Graph::OutTextXY(1, -2, "Hamming"); break;
    case 3: Graph::OutTextXY(1, -2, "Cosine"); break;
    default: break;
    }
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetColor(Graph::Yellow);
}

// Right/centre text at (33, 4) of a readout box at the header's right, in
// the current colour, in the bitmap font or the current one.
void Readout(std::int16_t y1, std::string_view text, bool bitmap_font) {
    Graph::GetTextSettings(lastset);
    savecursorposition();
    if (bitmap_font) Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetViewPort(569, y1, 600, static_cast<std::int16_t>(y1 + 8), true);
    Graph::ClearViewPort();
    Graph::SetTextJustify(Graph::RightText, Graph::CenterText);
    Graph::OutTextXY(33, 4, text);
    Graph::SetTextJustify(lastset.Horiz, lastset.Vert);
    Graph::SetTextStyle(lastset.Font, lastset.Direction, lastset.CharSize);
    setdatawindow();
    Graph::MoveTo(curX, curY);
}

// A clock field: two digits, a leading "0" when the number has one.
Rtl::PStr<2> ClockField(std::uint16_t value) {
    std::string text = Rtl::Str(value);
    if (text.size() < 2) text = "0" + text;
    return text;
}

// The meter's switch: the frame exists only while the meter is on, so the
// whole screen is drawn again and the waterfall starts at its top.
void SwitchVU(bool on) {
    longterm::EndGroup();  // the waterfall starts again at its top
    Mouse::HideMouse();
    useVU = on;
    WinRol::loadPIF();
    WinRol::ConfigDataWindow();
    PlotScale();
    // PlotScale leaves page 0 shown and the header's viewport: the roles and
    // the data window of a fresh waterfall, as after a screen clear.
    page0 = true;
    hid = 1;
    view = 0;
    onpage = 0;
    setdatawindow();
    if (AzElFlag) WriteAzEl();
    LineCnt = -1;
    menuup = false;
    Mouse::ShowMouse();
}

}  // namespace

void ResetState() {
    state = {};
    local = {};
}

void PlotScale() {
    Graph::GetTextSettings(B4Plot);
    Graph::SetActivePage(0);
    Graph::SetVisualPage(0);
    OnPageZeroThenOne(true, [] {
        Graph::ClearDevice();
        Graph::SetViewPort(0, 0, 639, 79, false);
        operationgraphics();
    });
    Graph::SetActivePage(0);
    Graph::SetVisualPage(0);
    Graph::SetTextJustify(B4Plot.Horiz, B4Plot.Vert);
    Graph::SetTextStyle(B4Plot.Font, B4Plot.Direction, B4Plot.CharSize);
}

void operationgraphics() {
    // 1. Title. Left/top whatever the caller had, so that both pages of
    // PlotScale come out alike.
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::GetTextSettings(oldstyle);
    Graph::SetColor(Graph::LightCyan);
    Graph::OutTextXY(180, 0, KORVEL_VERSION_TEXT);  // from the build

    // 2. Function-key row.
    F1label();
    F2label();
    F3label();
    F4label();
    F5label();
    F6label();
    F7label();
    F8label();
    WriteSmoothFilter(0);

    // 3. Record and Find buttons, the S/N caption.
    MakeBar(238, 50, 253, 61, AutoRecord ? 1 : 0);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(AutoRecord ? Graph::White : Graph::Black);
    Graph::OutTextXY(5, -1, "R");
    MakeBar(168, 50, 183, 61, 0);
    Graph::SetColor(Graph::Black);
    Graph::OutTextXY(5, -1, "F");
    dbscale::SNCaption();

    // 4. Captions of the second row, its buttons, the colour-level box.
    FrontHdrViewport();
    CaptionStyle();
    Graph::OutTextXY(11, 32, "Color");
    Graph::OutTextXY(11, 40, "Level");
    Graph::OutTextXY(187, 49, "Find");
    Graph::OutTextXY(257, 49, "Record");
    ClearArea(451, 47, 483, 55);
    Graph::OutTextXY(453, 48, "Exit");
    ClearArea(353, 49, 417, 54);
    Graph::OutTextXY(355, 49, "ClrScr");
    MakeBar(415, 49, 450, 60, 0);
    ButtonText(Graph::SmallFont, 4, 17, 4, "Alt-X");
    MakeBar(337, 50, 352, 61, 0);
    ButtonText(Graph::SmallFont, 4, 7, 4, "C");
    MakeBar(86, 32, 97, 42, 0);
    ButtonText(Graph::DefaultFont, 1, 5, 6, "+");
    MakeBar(86, 43, 97, 53, 0);
    ButtonText(Graph::DefaultFont, 1, 5, 6, "-");
    Returnfont();
    Graph::GetTextSettings(oldstyle);
    WriteAinButton();
    FrontHdrViewport();
    Graph::SetColor(Graph::White);
    Graph::Rectangle(45, 32, 74, 53);
    ColorLevelShown();

    // 5. The Az/El outline, under the panel that covers it.
    if (AzElFlag) {
        FrontHdrViewport();
        Graph::SetColor(Graph::LightGray);
        Graph::Rectangle(615, 8, 625, 40);
    }

    // 6. Frequency scales.
    Graph::SetViewPort(0, 0, 639, 79, false);
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(Graph::Yellow);
    Graph::OutTextXY(0, 55, "KHz");
    if (WideBnd) WideBandScale();
    else NarrowBandScale();

    // 7. Readout captions, the level meter's frame, the date and the "SN"
    // button, then the long-term-store button.
    CaptionStyle();
    Graph::OutTextXY(510, -3, "Max Freq:         ");
    Graph::OutTextXY(510, 7, "CPU Time:      ");
    if (useVU) setVUMeter();
    WriteDate();
    Graph::SetColor(Graph::Yellow);
    LTSlabel();
}

void RaisedBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint16_t pattern,
               std::uint16_t face) {
    const std::int16_t w = static_cast<std::int16_t>(x2 - x1), h = static_cast<std::int16_t>(y2 - y1);
    Graph::SetViewPort(x1, y1, x2, y2, false);
    Graph::ClearViewPort();
    Graph::SetFillStyle(pattern, face);
    Graph::Bar(0, 0, w, h);
    Graph::SetColor(Graph::White);
    Graph::Rectangle(0, 0, w, h);
    Graph::SetColor(Graph::DarkGray);
    Graph::Line(static_cast<std::int16_t>(w - 1), 1, static_cast<std::int16_t>(w - 1),
                static_cast<std::int16_t>(h - 1));
    Graph::Line(1, static_cast<std::int16_t>(h - 1), static_cast<std::int16_t>(w - 1),
                static_cast<std::int16_t>(h - 1));
}

void MakeBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t kulr) {
    std::uint16_t face = Graph::LightGray;
    switch (kulr) {
    case 1: face = Graph::Red; break;
    case 2: face = Graph::DarkGray; break;
    case 3: face = Graph::Yellow; break;
    case 4: face = Graph::Green; break;
    case 5: face = Graph::LightGreen; break;
    default: break;
    }
    RaisedBar(x1, y1, x2, y2, Graph::SolidFill, face);
}

void F1label() {
    FKeyButton(120, "F1");
    // Not clipped: the descender of "& Help" reaches below the cleared area.
    Graph::SetViewPort(113, 22, 160, 38, false);
    Graph::ClearViewPort();
    Graph::OutTextXY(0, 0, "Setup");
    Graph::OutTextXY(0, 8, "& Help");
}

void F2label() {
    // Querying the I/O result also clears the pending error.
    if (Rtl::IOResult() != 0) {
        Speaker::Sound(800);
        Crt::Delay(20);
        Speaker::NoSound();
    }
    FKeyButton(169, "F2");
    ClearArea(156, 29, 195, 45);
    CaptionStyle();
    if (AutoRecord) {
        Graph::OutTextXY(156, 22, "Save");
        Graph::OutTextXY(156, 30, "Pic/Aud");
    } else {
        Graph::OutTextXY(168, 22, "Save");
        Graph::OutTextXY(168, 30, "Pic");
    }
}

void F3label() { FKeyLabel(218, "F3", 215, "Load", 30, "File"); }

void F4label() {
    FKeyButton(267, "F4");
    Graph::OutTextXY(252, 22, "Playback");
    StrikeOut(253, 298, 26, 32);
}

void F5label() {
    FKeyButton(316, "F5");
    ClearArea(303, 25, 346, 33);
    CaptionStyle();
    Graph::OutTextXY(303, 22, "Playback");
    Graph::OutTextXY(303, 30, "& Filter");
    StrikeOut(303, 345, 26, 42);
}

// "OFF" stands only until WriteSmoothFilter writes the window's name over it.
void F6label() { FKeyLabel(365, "F6", 357, "Smooth", 30, "OFF"); }

void F7label() { FKeyLabel(414, "F7", 408, "Integ", 31, "(" + Rtl::Str(IntegLimit) + ")"); }

void F8label() { FKeyLabel(463, "F8", 459, "Zoom", 30, WideBnd ? "In" : "Out"); }

void LTSlabel() {
    Graph::TextSettingsType before;
    Graph::GetTextSettings(before);
    MakeBar(0, 64, 15, 75, LTS ? 5 : 0);
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 0);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(LTS ? Graph::Red : Graph::DarkGray);
    Graph::OutTextXY(2, 2, "L");
    Graph::OutTextXY(7, 2, "T");
    // Size 0 is for these two letters only.
    Graph::SetTextJustify(before.Horiz, before.Vert);
    Graph::SetTextStyle(before.Font, before.Direction, before.CharSize);
}

void WideBandScale() {
    const long double end = ScaleEnd();
    std::int16_t f = 100;
    std::int16_t X = ScaleColumn(f);
    while (X + 50 <= end) {
        if (X > 10 && X < 770 && (f / 100) % 2 == 1 && f / 1000.0 < 2.71) ScaleLabel(X, f);
        if (X >= 0) {
            MajorTick(X);
            MinorTick(static_cast<std::int16_t>(X + 13));
        }
        f = static_cast<std::int16_t>(f + 100);
        X = ScaleColumn(f);
    }
}

void NarrowBandScale() {
    const long double end = ScaleEnd();
    std::int16_t f = 100;
    std::int16_t X = ScaleColumn(f);
    std::int16_t X0 = -1;  // column of the first frequency on the screen
    while (X + 50 <= end) {
        if (X > 10 && X < 770) ScaleLabel(X, f);
        if (X >= 0) {
            if (X0 < 0) X0 = X;
            MajorTick(X);
            for (std::int16_t minor = 11; minor <= 41; minor = static_cast<std::int16_t>(minor + 10))
                MinorTick(static_cast<std::int16_t>(X + minor));
        }
        f = static_cast<std::int16_t>(f + 100);
        X = ScaleColumn(f);
    }
    MinorTick(static_cast<std::int16_t>(X0 - 9));
    MinorTick(static_cast<std::int16_t>(X0 - 19));
}

void ColorLevelValue(std::string_view s) { LevelBoxText(Graph::DefaultFont, 1, 14, 10, s); }

void ColorLevelAuto(std::string_view s) { LevelBoxText(Graph::SmallFont, 4, 13, 8, s); }

void WriteAinButton() {
    MakeBar(74, 32, 85, 53, 0);
    ButtonText(Graph::DefaultFont, 1, 5, 11, "A");
    // The bar over the "A": manual colour.
    if (!Auto) Graph::Line(76 - 74, 37 - 32, 82 - 74, 37 - 32);
}

void pasteColorLevel() {
    Graph::GetTextSettings(oldstyle);
    ColorLevelValue(LevelText());
    Returnfont();
    setdatawindow();
}

void ColorMethodButton() {
    Graph::GetTextSettings(oldstyle);
    Auto = !Auto;
    const bool shown_page0 = page0;
    // During playback only the current page carries the box.
    if (!GIFmode) Graph::SetActivePage(0);
    OnPageZeroThenOne(!GIFmode, [] {
        WriteAinButton();
        ColorLevelShown();
    });
    if (!GIFmode) {
        page0 = shown_page0;
        Graph::SetActivePage(page0 ? 0 : 1);
    }
    Returnfont();
    setdatawindow();
}

void WriteSmoothFilter(std::int16_t x) {
    Mouse::HideMouse();
    SmoothFilterName();
    if (x == 1) {
        Graph::SetActivePage(static_cast<std::uint16_t>(hid));
        SmoothFilterName();
        Graph::SetActivePage(static_cast<std::uint16_t>(view));
    }
    setdatawindow();
    Mouse::ShowMouse();
}

void WriteFreq() { Readout(0, StringZ.Length() > 4 ? std::string_view("0000") : StringZ.view(), true); }

void PasteCPUpercent() { Readout(10, FFTUn::CPUpercentString + "%", false); }

void setdatawindow() { Graph::SetViewPort(0, menusize, Graph::GetMaxX(), Graph::GetMaxY(), true); }

void FrontHdrViewport() { Graph::SetViewPort(0, 0, 639, 79, true); }

void savecursorposition() {
    curX = Graph::GetX();
    curY = Graph::GetY();
}

void Returnfont() {
    Graph::SetTextJustify(oldstyle.Horiz, oldstyle.Vert);
    Graph::SetTextStyle(oldstyle.Font, oldstyle.Direction, oldstyle.CharSize);
}

// ---------------------------------------------------------------- meters and clocks

void setVUMeter() {
    useVU = true;
    Graph::SetViewPort(0, 0, 105, 18, true);
    Graph::ClearViewPort();
    Graph::SetColor(Graph::White);
    Graph::SetViewPort(0, 0, 51, 8, true);
    Graph::Rectangle(0, 0, 51, 8);
    for (int k = 1; k <= 3; ++k) {
        const auto x = static_cast<std::int16_t>(Rtl::Round(12.5 * k));
        Graph::PutPixel(x, 0, Graph::Black);
        Graph::PutPixel(x, 8, Graph::Black);
    }
    Graph::SetViewPort(53, 0, 104, 8, true);
    Graph::Rectangle(0, 0, 51, 8);
    for (int k = 1; k <= 3; ++k) {
        Graph::PutPixel(static_cast<std::int16_t>(13 * k), 0, Graph::Black);
        Graph::PutPixel(static_cast<std::int16_t>(Rtl::Round(12.5 * k)), 8, Graph::Black);
    }
    Graph::SetViewPort(0, 10, 85, 18, true);
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::OutTextXY(22, 0, "-");
    Graph::OutTextXY(75, 0, "+");
    Graph::SetViewPort(41, 12, 66, 20, true);
    Graph::SetColor(Graph::LightGray);
    Graph::OutTextXY(0, 0, "Lvl");
    menuup = false;
}

void VUMeter(double Alvl, double Blvl) {
    constexpr double red_px = 35;
    // Left half: the negative peak, growing leftwards from the middle.
    Graph::SetViewPort(1, 1, 50, 7, true);
    Graph::ClearViewPort();
    Graph::SetFillStyle(Graph::SolidFill, Graph::Green);
    double x = Blvl > -1 ? 0 : 10 * std::log(std::fabs(Blvl)) + 1;
    if (x >= 1) Graph::Bar(static_cast<std::int16_t>(50 - Rtl::Round(x)), 0, 49, 7);
    if (x > red_px) {
        Graph::SetFillStyle(Graph::SolidFill, Graph::Red);
        Graph::Bar(static_cast<std::int16_t>(50 - Rtl::Round(x)), 0, 14, 7);
    }
    // Right half: the positive peak, growing rightwards.
    Graph::SetViewPort(54, 1, 103, 7, true);
    Graph::ClearViewPort();
    Graph::SetFillStyle(Graph::SolidFill, Graph::Green);
    x = Alvl >= 1 ? 10 * std::log(Alvl) + 1 : 0;
    if (x >= 1) Graph::Bar(0, 0, static_cast<std::int16_t>(Rtl::Round(x)), 7);
    if (x > red_px) {
        Graph::SetFillStyle(Graph::SolidFill, Graph::Red);
        Graph::Bar(35, 0, static_cast<std::int16_t>(Rtl::Round(x)), 7);
    }
    // The peaks in numbers.
    Graph::SetViewPort(0, 20, 103, 28, true);
    Graph::ClearViewPort();
    Graph::SetColor(Graph::Yellow);
    if (Blvl > 0) Blvl = 0;
    if (Alvl < 0) Alvl = 0;
    Graph::OutTextXY(10, 0, Rtl::Str(Blvl, 3, 0));
    Graph::OutTextXY(70, 0, Rtl::Str(Alvl, 3, 0));
}

void ShowLevel() {
    savecursorposition();
    VUMeter(MaxInPeak, MinInPeak);
    setdatawindow();
    Graph::MoveTo(curX, curY);
}

void VUMetersetup() { SwitchVU(true); }

void setPercent() { SwitchVU(false); }

void WriteTOD() {
    Graph::SetColor(Graph::DarkGray);
    Graph::SetViewPort(483, 40, 547, 61, true);
    Graph::ClearViewPort();
    Graph::Rectangle(0, 0, 64, 21);
    Graph::SetFillStyle(Graph::SolidFill, static_cast<std::uint16_t>(bkulr));
    Graph::Bar(40, 1, 63, 20);  // the seconds box
    hour = ClockField(HourZ);
    min = ClockField(MinuteZ);
    sec = ClockField(SecondZ);
    Graph::SetColor(Graph::LightGray);
    Graph::OutTextXY(3, 2, hour.str() + min.str() + ":");
    // The transmit period: two minutes east, two minutes west, by the PC's own minute.
    Graph::SetColor(Graph::Yellow);
    Graph::OutTextXY(5, 12, MinuteA % 4 == 0 || (MinuteA - 1) % 4 == 0 ? "EAST" : "WEST");
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 6);
    Graph::SetColor(static_cast<std::uint16_t>(datkulr));
    Graph::OutTextXY(53, 8, sec.view());
    Returnfont();
    setdatawindow();
    Graph::SetColor(Graph::Yellow);
}

std::string DateText(std::uint16_t day, std::uint16_t month, std::uint16_t year) {
    const std::string_view name = month >= 1 && month <= 12 ? monthlist[month] : std::string_view();
    return Rtl::Str(day) + " " + std::string(name) + " " + Rtl::Str(year).substr(2, 2);
}

void DateField(std::string_view text) {
    MakeBar(575, 50, 638, 61, 0);
    Graph::SetViewPort(576, 51, 637, 60, false);
    Graph::SetFillStyle(Graph::SolidFill, Graph::LightGray);
    Graph::Bar(0, 0, 61, 9);
    Graph::SetColor(Graph::DarkGray);  // a sunken edge
    Graph::Line(0, 1, 0, 9);
    Graph::Line(0, 0, 60, 0);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetColor(Graph::Black);
    Graph::OutTextXY(5, -1, text);
}

void WriteDate() {
    // The UT date, as beside the UT clock: the same as a new hour writes.
    const Timeadj::Moment ut = Timeadj::UTNow();
    DateField(DateText(ut.Day, ut.Month, ut.Year));
    MakeBar(553, 50, 568, 61, 0);
    Graph::SetColor(Graph::Black);
    Graph::OutTextXY(2, -1, "SN");
}

void WriteAzEl() {
    const bool shown_page0 = page0;
    savecursorposition();
    const std::string text = azel36::getTLMazel();
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    const Rtl::PStr<4> az = text.substr(0, first);
    const Rtl::PStr<4> el = first == std::string::npos ? std::string() : text.substr(first + 1, second - first - 1);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 6);
    for (const std::int16_t page : {view, hid}) {
        Graph::SetActivePage(static_cast<std::uint16_t>(page));
        if (TrackONOff) {
            MakeAzElFrame();
            if (MoonOrObject) AZELdisplay(az.view(), el.view());
            else RA_DEC::RADECTimer(rawulond, rawulatd);
        }
        if (ControllerReadout) mylatlon::WriteMyLatLon(az.view(), el.view(), bkulr, datkulr, ltrkulr);
    }
    page0 = shown_page0;
    Graph::SetActivePage(page0 ? 0 : 1);
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetColor(Graph::Yellow);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    setdatawindow();
    Graph::MoveTo(curX, curY);
}

void MakeAzElFrame() {
    Graph::SetViewPort(603, 0, 639, 48, true);
    Graph::ClearViewPort();
    Graph::SetColor(Graph::DarkGray);
    Graph::Rectangle(0, 0, 36, 48);
    Graph::Line(0, 24, 36, 24);
    Graph::SetLineStyle(Graph::SolidLn, 0, Graph::NormWidth);
    Graph::SetFillStyle(Graph::SolidFill, static_cast<std::uint16_t>(bkulr));
    Graph::Bar(1, 1, 35, 23);
    Graph::Bar(1, 25, 35, 47);
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetColor(Graph::Yellow);
}

void AZELdisplay(std::string_view az, std::string_view el) {
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    if (p[1].Length() > 0 && p[2].Length() > 0) {
        Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
        Graph::SetColor(static_cast<std::uint16_t>(ltrkulr));
        Graph::OutTextXY(18, 1, "az");
        Graph::OutTextXY(18, 27, "el");
        Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 6);
        Graph::SetColor(static_cast<std::uint16_t>(datkulr));
        Graph::OutTextXY(18, 13, az);
        Graph::OutTextXY(18, 37, el);
    } else {
        // No station location: no position to show.
        Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
        Graph::SetColor(Graph::Yellow);
        Graph::OutTextXY(18, 5, "NO");
        Graph::OutTextXY(19, 22, "GRID");
        Graph::OutTextXY(18, 39, "SQR!");
    }
}

}  // namespace MenuSt
