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

void PlotScale();
void operationgraphics();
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

// The colour-level box.
void ColorLevelValue(std::string_view s);
void ColorLevelAuto(std::string_view s);
void WriteAinButton();
void pasteColorLevel();
void ColorMethodButton();

void WriteSmoothFilter(std::int16_t x);
void WriteFreq();
void PasteCPUpercent();
void setdatawindow();
void FrontHdrViewport();
void savecursorposition();
void Returnfont();

// The level meter: its frame, the bars of one block, and the commands that
// switch it on and off (both redraw the whole screen).
void setVUMeter();
void VUMeter(double Alvl, double Blvl);  // positive and negative peak
void ShowLevel();
void VUMetersetup();
void setPercent();

// The clock with the transmit-period mark, and the date field with the SN button.
void WriteTOD();
void WriteDate();
// The date as the field shows it: "21 Dec 26".
std::string DateText(std::uint16_t day, std::uint16_t month, std::uint16_t year);
// The sunken date field on the active page with `text`; the viewport is
// left on the field.
void DateField(std::string_view text);

// The Az/El panel on both pages, its frame and its values.
void WriteAzEl();
void MakeAzElFrame();
void AZELdisplay(std::string_view az, std::string_view el);

}  // namespace MenuSt
