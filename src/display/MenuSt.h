// SPDX-License-Identifier: GPL-3.0-or-later
// MenuSt: the run screen: header band, buttons, frequency scales and the
// small readouts the run loop refreshes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Rtl.h"

namespace MenuSt {

// The module's shared state with its start values.
struct State {
    std::int16_t curX = 0, curY = 0;  // current point of the data window across a readout
    bool menuup = false;              // a header menu is open
};
inline State state;

// Puts all the module's state back to its start values.
void ResetState();

inline auto& curX = state.curX;
inline auto& curY = state.curY;
inline auto& menuup = state.menuup;

// The whole run screen's header, drawn on both pages after clearing them;
// page 0 is shown and drawn on after.
void PlotScale();
// The header's parts in order: title, function keys, buttons, captions,
// scales, meters, clock, date and the Az/El panel.
void operationgraphics();
// A raised button by colour code: 0 light grey, 1 red, 2 dark grey,
// 3 yellow, 4 green, 5 light green.
void MakeBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t kulr);
// The raised button itself: face in the given fill, white outline, dark grey
// shadow on the right and bottom; the viewport stays on the button. The setup
// menu's namesake MakeBar draws the same button from its own colour codes.
void RaisedBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint16_t pattern,
               std::uint16_t face);

// Function-key row and the long-term-store button.
void F1label();
void F2label();
void F3label();
void F4label();
void F5label();
void F6label();
void F7label();
void F8label();
void LTSlabel();

// Frequency scales above and below the waterfall.
void WideBandScale();
void NarrowBandScale();

// The colour-level box: its number in the default font, or in the small
// font for auto colour's text.
void ColorLevelValue(std::string_view s);
void ColorLevelAuto(std::string_view s);
// The "A" button, barred in manual colour.
void WriteAinButton();
// The current colour level in the box.
void pasteColorLevel();
// A: auto and manual colour swapped, the button and box redrawn on both
// pages (on the current one during playback).
void ColorMethodButton();

// The smoothing window's name on the active page, with x 1 on the hidden
// page too.
void WriteSmoothFilter(std::int16_t x);
// "Max Freq": the peak's text, "0000" when longer than four characters.
void WriteFreq();
// The processor load readout.
void PasteCPUpercent();
// The waterfall's viewport (below the header), clipping on.
void setdatawindow();
// The header's viewport, clipping on.
void FrontHdrViewport();
// The graphics cursor kept in curX, curY.
void savecursorposition();
// The text style saved in oldstyle put back.
void Returnfont();

// The level meter: its frame, the bars of one block, and the commands that
// switch it on and off (both redraw the whole screen).
void setVUMeter();
void VUMeter(double Alvl, double Blvl);  // positive and negative peak
// The meter's bars for the last block's peaks, the cursor kept.
void ShowLevel();
// The meter switched on / off.
void VUMetersetup();
void setPercent();

// The clock with the transmit-period mark, and the date field with the SN button.
void WriteTOD();
// The UT date in the date field, the same as a new hour writes, and the SN
// button beside it.
void WriteDate();
// The date as the field shows it: "21 Dec 26".
std::string DateText(std::uint16_t day, std::uint16_t month, std::uint16_t year);
// The sunken date field on the active page with `text`; the viewport is
// left on the field.
void DateField(std::string_view text);

// The Az/El panel on both pages, its frame and its values.
void WriteAzEl();
// The panel's two boxes on the viewport it leaves set.
void MakeAzElFrame();
// Azimuth and elevation in the panel, or "NO GRID SQR!" without a station.
void AZELdisplay(std::string_view az, std::string_view el);

}  // namespace MenuSt
