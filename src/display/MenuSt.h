// MenuSt: the run screen: header band, buttons, frequency scales and the
// small readouts the run loop refreshes.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Rtl.h"

namespace MenuSt {

// The module's shared state with its start values.
struct State {
    std::int16_t curX = 0, curY = 0;  // current point of the data window across a readout
};
inline State state;

// Puts all the module's state back to its start values.
void ResetState();

inline auto& curX = state.curX;
inline auto& curY = state.curY;

void PlotScale();
void operationgraphics();
void MakeBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t kulr);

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

}  // namespace MenuSt
