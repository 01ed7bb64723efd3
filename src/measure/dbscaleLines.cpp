// SPDX-License-Identifier: GPL-3.0-or-later
// dbscale's band-limit lines over the waterfall, with the frequency and
// offset readouts of a click: the lines are taken off around every change
// of the picture under them and put back after.
#include "measure/dbscale.h"

#include <algorithm>

#include "display/MenuSt.h"
#include "measure/dbscaleDraw.h"
#include "platform/Graph.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"

namespace dbscale {

using namespace Varibl;
using namespace draw;

namespace {

// State no other part of the program uses.
struct Local {
    Rtl::HeapBlock loc3, loc4;  // the columns under the left and the right line
};
Local local;
auto& loc3 = local.loc3;
auto& loc4 = local.loc4;

constexpr std::uint16_t LinePattern = 0x1818;  // the band-limit lines' dots

void DrawBndLine(std::int16_t x, std::uint16_t colour) {
    FullScreen();
    Graph::SetLineStyle(Graph::UserBitLn, LinePattern, Graph::NormWidth);
    Graph::SetColor(colour);
    Graph::Line(x, 80, x, static_cast<std::int16_t>(Graph::GetMaxY() - 15));
    Graph::SetLineStyle(Graph::SolidLn, 0, Graph::NormWidth);
}

void GetColumn(Rtl::HeapBlock& block, std::int16_t x) {
    FullScreen();
    Capture(block, x, 80, x, static_cast<std::int16_t>(Graph::GetMaxY() - 15));
}

void PutColumn(const Rtl::HeapBlock& block, std::int16_t x) {
    FullScreen();
    PutBack(block, x, 80);
}

// The right line moved to x, kept 5 pixels right of the left one and on the screen.
void MoveRightLine(std::int16_t x) {
    eraserightbndlines();
    const auto nearest = static_cast<std::int16_t>(lastMouseXleft + 5);
    lastMouseXright = std::min<std::int16_t>(std::max(x, nearest), 639);
    getrightlines();
    makerightbndlinesagain();
}

// A readout row at the header's right (y1 20 or 30): caption and value.
void ReadoutCaption(std::int16_t y1, const char* caption) {
    Graph::SetViewPort(510, y1, 601, static_cast<std::int16_t>(y1 + 8), true);
    Graph::ClearViewPort();
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetColor(Graph::LightGray);
    Graph::SetTextJustify(Graph::LeftText, Graph::CenterText);
    Graph::OutTextXY(0, 2, caption);
}

void ReadoutValue(std::int16_t y1, std::int16_t value) {
    Graph::SetViewPort(569, y1, 600, static_cast<std::int16_t>(y1 + 8), true);
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetColor(Graph::Yellow);
    Graph::SetTextJustify(Graph::RightText, Graph::CenterText);
    Graph::OutTextXY(33, 4, Rtl::Str(value, 4));
}

// Shown page first, then the hidden one; the shown page is active after.
template <typename Draw>
void OnShownThenHidden(Draw draw) {
    Graph::SetActivePage(static_cast<std::uint16_t>(view));
    draw();
    Graph::SetActivePage(static_cast<std::uint16_t>(hid));
    draw();
    Graph::SetActivePage(page0 ? 0 : 1);
}

void EndReadout(const Graph::TextSettingsType& saved) {
    Graph::SetColor(Graph::Yellow);
    Graph::SetViewPort(0, 60, 639, 349, true);
    Graph::SetTextJustify(saved.Horiz, saved.Vert);
    Graph::SetTextStyle(saved.Font, saved.Direction, saved.CharSize);
}

}  // namespace

void draw::ResetLinesState() { local = {}; }

std::int16_t PixelToFreq(std::int16_t x) {
    if (WideBnd) return static_cast<std::int16_t>(Rtl::Round(x * 4.0015625L + 190));
    return static_cast<std::int16_t>(Rtl::Round(x * 2.0328125L) + 250);
}

std::int16_t PixelOffset(std::int16_t x1, std::int16_t x2) {
    const int dx = x1 > x2 ? x1 - x2 : x2 - x1;
    // Not the pixel width of the narrow band (2.0328125): kept as it was.
    if (WideBnd) return static_cast<std::int16_t>(dx * 4);
    return static_cast<std::int16_t>(Rtl::Round(dx * 2.0408163L));
}

void getbndlinemem() {
    lastMouseXleft = 30;
    lastMouseXright = 600;
    getleftlines();
    getrightlines();
    makeleftbndlinesagain();
    makerightbndlinesagain();
}

void eraseleftbndlines() { PutColumn(loc3, lastMouseXleft); }
void eraserightbndlines() { PutColumn(loc4, lastMouseXright); }
void getleftlines() { GetColumn(loc3, lastMouseXleft); }
void getrightlines() { GetColumn(loc4, lastMouseXright); }
void makeleftbndlinesagain() { DrawBndLine(lastMouseXleft, Graph::Yellow); }
void makerightbndlinesagain() { DrawBndLine(lastMouseXright, Graph::White); }

void freeleftbndlinemem() {
    eraseleftbndlines();
    loc3.Free();
}

void freerightbndlinemem() {
    eraserightbndlines();
    loc4.Free();
}

void dropbndlinemem() {
    bndlimit = false;
    loc3.Free();
    loc4.Free();
}

void TakeOffBndLines() {
    Mouse::HideMouse();
    eraseleftbndlines();
    eraserightbndlines();
    MenuSt::setdatawindow();
}

void PutBackBndLines() {
    getleftlines();
    getrightlines();
    makerightbndlinesagain();
    makeleftbndlinesagain();
    MenuSt::setdatawindow();
    Mouse::ShowMouse();
}

void CkBndLinesRelativeToEachOther(std::int16_t x) {
    if (x >= lastMouseXright) MoveRightLine(x);
}

void freq() {
    Graph::TextSettingsType saved;
    Graph::GetTextSettings(saved);
    const std::int16_t x = Mouse::MouseX;
    std::int16_t target = x;
    if (bndlimit) {
        if (x >= lastMouseXright) {
            CkBndLinesRelativeToEachOther(x);
            target = static_cast<std::int16_t>(x - 5);
        }
        Mouse::HideMouse();
        eraseleftbndlines();
        lastMouseXleft = target;
        getleftlines();
        makeleftbndlinesagain();
    }
    Aloc = target;
    const std::int16_t f = PixelToFreq(target);
    fq = f;
    if (bndlimit) fqoffset = PixelToFreq(lastMouseXright);
    OnShownThenHidden([f] {
        Graph::SetViewPort(510, 30, 601, 38, true);
        Graph::ClearViewPort();
        ReadoutCaption(20, bndlimit ? "Lower(hz):" : "Freq(hz):");
        ReadoutValue(20, f);
        if (bndlimit) {
            ReadoutCaption(30, "Upper(hz):");
            ReadoutValue(30, fqoffset);
        }
    });
    EndReadout(saved);
}

void freqoffset() {
    Graph::TextSettingsType saved;
    Graph::GetTextSettings(saved);
    const std::int16_t x = Mouse::MouseX;
    if (bndlimit) {
        Mouse::HideMouse();
        MoveRightLine(x);
    }
    const std::int16_t offset = PixelOffset(Aloc, x);
    // The band's upper edge is where the right line stands, which a click
    // left of the left line or past the screen does not reach.
    fqoffset = PixelToFreq(bndlimit ? lastMouseXright : x);
    const std::int16_t shown = bndlimit ? fqoffset : offset;
    OnShownThenHidden([shown] {
        ReadoutCaption(30, bndlimit ? "Upper(hz):" : "Offset(hz):");
        ReadoutValue(30, shown);
    });
    EndReadout(saved);
    leftbut = false;
    rightbut = false;
}

}  // namespace dbscale
