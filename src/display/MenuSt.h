// MenuSt: the run screen: header band, buttons, frequency scales and the
// small readouts the run loop refreshes.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Rtl.h"

namespace MenuSt {

inline Rtl::PStr<4> CPUpercentString;  // processor load text

void PlotScale();
void operationgraphics();
void MakeBar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t kulr);
void F5label();
void F7label();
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
