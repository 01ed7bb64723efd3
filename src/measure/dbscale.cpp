// SPDX-License-Identifier: GPL-3.0-or-later
// dbscale: what the operator sees of the S/N figure and does with it. The
// readout and the history trace follow every waterfall line (here); the S/N
// task is a small modal menu run with capture stopped (dbscaleTask.cpp);
// the band-limit lines lie over the waterfall and are taken off around
// every change under them (dbscaleLines.cpp).
#include "measure/dbscale.h"

#include "display/MenuSt.h"
#include "measure/dbscaleDraw.h"
#include "platform/Graph.h"
#include "state/Varibl.h"

namespace dbscale {

using namespace Varibl;

namespace draw {

// Makes the following coordinates absolute. Many helpers here leave a small clipped viewport
// behind, and drawing or capturing in it would land at an offset.
void FullScreen() { Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), false); }

// A rectangle's screen into `block`, allocated to fit.
void Capture(Rtl::HeapBlock& block, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    // Coordinates count from the current viewport's corner, so callers have the full screen set
    // first. Both corners belong to the rectangle.
    block = Rtl::HeapBlock(Graph::ImageSize(x1, y1, x2, y2));
    Graph::GetImage(x1, y1, x2, y2, block.data());
}

void PutBack(const Rtl::HeapBlock& block, std::int16_t x, std::int16_t y) {
    // A block that holds nothing draws nothing, so erasing a line or a marker without a saved
    // image leaves the screen as it is.
    if (block.allocated()) Graph::PutImage(x, y, block.data(), Graph::NormalPut);
}

void ReferenceDots(std::int16_t y, std::uint16_t colour) {
    // The dots stand 10, 20 and 30 pixels left of column 639, which reads as 10, 20 and 30 dB on
    // the bars.
    for (std::int16_t x : {629, 619, 609}) Graph::PutPixel(x, y, colour);
}

// The caption's box, small font, left/centre, light grey.
void CaptionBox() {
    // The clipping viewport makes caption coordinates relative: (1, 5) is screen point (556, 43).
    // CaptionMark relies on this viewport still being set.
    Graph::SetViewPort(555, 38, 580, 49, true);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::CenterText);
    Graph::SetColor(Graph::LightGray);
}

void CaptionMark(std::int16_t x, std::int16_t y, const char* text, std::uint16_t colour) {
    // Size 3 is smaller than the caption's 4. Font size and colour stay changed afterwards, so the
    // caption text has to be written first.
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 3);
    Graph::SetColor(colour);
    Graph::OutTextXY(x, y, text);
}

}  // namespace draw

using namespace draw;

void ResetState() {
    state = {};
    ResetTaskState();
    ResetLinesState();
}

// ---------------------------------------------------------------- S/N readout

void WriteSN() {
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    // Setting a viewport moves the drawing position, so it is saved before the first one and given
    // back by MoveTo after the data window is set again.
    MenuSt::savecursorposition();
    Graph::SetViewPort(580, 41, 602, 48, true);
    Graph::ClearViewPort();
    // The hold grows only: with 12 held, "15" replaces it and a later "9" leaves 15 on show. The
    // text is kept next to the number so it is shown just as it came.
    if (peak) {
        std::int16_t v = 0, code = 0;
        Rtl::Val(StringSN.view(), v, code);
        if (v > oldval) {
            oldval = v;
            oldpeak = StringSN;
        }
        Graph::OutTextXY(11, 4, oldpeak.view());
    } else {
        Graph::OutTextXY(11, 4, StringSN.Length() > 4 ? std::string_view("??") : StringSN.view());
    }
    // The trace gets the live figure, not the held peak. siglvl leaves the full screen set, so it
    // has to run before the data window is restored.
    if (HistoryMode) siglvl(StringSN.view());
    MenuSt::setdatawindow();
    Graph::MoveTo(MenuSt::curX, MenuSt::curY);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
}

void siglvl(std::string_view s) {
    FullScreen();
    const auto y = static_cast<std::int16_t>(LineCnt + 80);
    std::int16_t v = 0, code = 0;
    Rtl::Val(s, v, code);
    // A negative S/N would put the start of the line beyond the right edge, so it is drawn as 0.
    if (v < 0) v = 0;
    Graph::SetColor(Graph::LightCyan);
    // With lvlHistory on, the row gets a full bar from the right edge. Otherwise a segment joins
    // the previous value to this one: from 10 to 14 it runs from x 629 to 625, so steady figures
    // leave a thin trace and jumps show as wide steps.
    if (lvlHistory) {
        Graph::Line(static_cast<std::int16_t>(639 - v), y, 639, y);
        ReferenceDots(y, Graph::LightGray);
    } else {
        Graph::Line(static_cast<std::int16_t>(639 - lastSN), y, static_cast<std::int16_t>(639 - v), y);
        if (LineCnt % 10 == 0) ReferenceDots(y, Graph::Yellow);
    }
    // Kept in both modes, so a change from bars to trace starts at the latest value.
    lastSN = v;
    Graph::SetColor(Graph::Yellow);
}

void SNCaption() {
    CaptionBox();
    // The band limit takes precedence over the peak hold: with both on the mark is "l".
    if (!peak && !bndlimit) {
        Graph::OutTextXY(1, 5, "S/N=");
        return;
    }
    Graph::OutTextXY(1, 5, "S/N");
    CaptionMark(19, 7, bndlimit ? "l" : "p", Graph::LightRed);
}

}  // namespace dbscale
