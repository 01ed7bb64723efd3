// SPDX-License-Identifier: GPL-3.0-or-later
// dbscale: what the operator sees of the S/N figure and does with it. The
// readout and the history trace follow every waterfall line; the S/N task
// is a small modal menu run with capture stopped; the band-limit lines lie
// over the waterfall and are taken off around every change under them.
#include "measure/dbscale.h"

#include <algorithm>

#include "display/MenuSt.h"
#include "engine/FFTUn.h"
#include "engine/Varibl.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "pointer/Mouse.h"

namespace dbscale {

using namespace Varibl;

namespace {

// State no other module uses.
struct Local {
    Rtl::HeapBlock loc1;          // the screen under the menu
    Rtl::HeapBlock loc2;          // the right-hand strip under the Average bars
    Rtl::HeapBlock loc3, loc4;    // the columns under the left and the right line
    Rtl::HeapBlock hand, snipit;  // the key range's marker and the screen under it
    std::int16_t scrnstart = 80;  // the waterfall's first screen row
    std::int16_t posarrow = 0, endpnt = 0;  // key range: start and end line
    std::int16_t lastpnt = 0;     // pointer range: last row drawn red
};
Local local;
auto& loc1 = local.loc1;
auto& loc2 = local.loc2;
auto& loc3 = local.loc3;
auto& loc4 = local.loc4;
auto& hand = local.hand;
auto& snipit = local.snipit;
auto& scrnstart = local.scrnstart;
auto& posarrow = local.posarrow;
auto& endpnt = local.endpnt;
auto& lastpnt = local.lastpnt;

constexpr std::int16_t MenuX = 555, MenuY = 40;  // the menu's top left corner
constexpr std::int16_t StripX = 599;             // the right-hand strip's left edge
constexpr std::int16_t MarkerX = 580;            // the key range's marker
constexpr std::uint16_t LinePattern = 0x1818;    // the band-limit lines' dots

void FullScreen() { Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), false); }

// A rectangle's screen into `block`, allocated to fit.
void Capture(Rtl::HeapBlock& block, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    block = Rtl::HeapBlock(Graph::ImageSize(x1, y1, x2, y2));
    Graph::GetImage(x1, y1, x2, y2, block.data());
}

void PutBack(const Rtl::HeapBlock& block, std::int16_t x, std::int16_t y) {
    if (block.allocated()) Graph::PutImage(x, y, block.data(), Graph::NormalPut);
}

// ---------------------------------------------------------------- S/N scale

void ReferenceDots(std::int16_t y, std::uint16_t colour) {
    for (std::int16_t x : {629, 619, 609}) Graph::PutPixel(x, y, colour);
}

// Line j's S/N as a bar leftwards from the right edge, one pixel a dB.
void SNBar(std::int16_t j, std::uint16_t colour, bool dots) {
    if (j < 0 || j > 270) return;
    const auto y = static_cast<std::int16_t>(80 + j);
    Graph::SetColor(colour);
    Graph::Line(static_cast<std::int16_t>(639 - SNbins[static_cast<std::size_t>(j)]), y, 639, y);
    if (dots) ReferenceDots(y, Graph::LightGray);
}

void SNBars(std::int16_t first, std::int16_t last, std::uint16_t colour, bool dots) {
    for (std::int16_t j = first; j <= last; ++j) SNBar(j, colour, dots);
}

// ---------------------------------------------------------------- the menu

struct MenuRow {
    std::int16_t y;
    const char* text;
};
// By choice number: 0 Exit, 1 Peak, 2 Average, 3 Normal, 4 BndLimit.
constexpr MenuRow Rows[5] = {{76, "Exit"}, {40, "Peak"}, {49, "Average"}, {58, "Normal"}, {67, "BndLimit"}};
constexpr std::int16_t ScreenOrder[5] = {1, 2, 3, 4, 0};

bool RowMark(std::int16_t row) {
    switch (row) {
        case 1: return peak;
        case 2: return average;
        case 3: return !peak;
        case 4: return bndlimit;
        default: return false;  // Exit never shows ON
    }
}

void DrawRow(std::int16_t row, std::uint16_t colour, bool mark) {
    const MenuRow& r = Rows[row];
    Graph::SetColor(colour);
    Graph::OutTextXY(557, r.y, r.text);
    OnOff(mark, r.y);
}

// All rows in black with their marks, then `highlight` in yellow.
void DrawMenu(std::int16_t highlight) {
    for (std::int16_t row : ScreenOrder) DrawRow(row, Graph::Black, RowMark(row));
    DrawRow(highlight, Graph::Yellow, RowMark(highlight));
}

void MenuFont() {
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
}

// Reads one key; an extended key gives its second code.
std::uint8_t ReadCode(bool& extended) {
    auto c = static_cast<std::uint8_t>(Crt::ReadKey());
    extended = c == 0;
    if (extended) c = static_cast<std::uint8_t>(Crt::ReadKey());
    return c;
}

void RestoreMenu() {
    FullScreen();
    PutBack(loc1, MenuX, MenuY);
    loc1.Free();
}

void ResetHold() {
    oldpeak = "0";
    oldval = 0;
    StringSN = "0";
}

// The caption's box, small font, left/centre, light grey.
void CaptionBox() {
    Graph::SetViewPort(555, 38, 580, 49, true);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::CenterText);
    Graph::SetColor(Graph::LightGray);
}

void CaptionMark(std::int16_t x, std::int16_t y, const char* text, std::uint16_t colour) {
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 3);
    Graph::SetColor(colour);
    Graph::OutTextXY(x, y, text);
}

// ---------------------------------------------------------------- band-limit lines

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

// ---------------------------------------------------------------- key range marker

void SaveUnderMarker(std::int16_t line) {
    Capture(snipit, MarkerX, static_cast<std::int16_t>(75 + line), MarkerX + 14, static_cast<std::int16_t>(87 + line));
}
void RestoreUnderMarker(std::int16_t line) { PutBack(snipit, MarkerX, static_cast<std::int16_t>(75 + line)); }
void PutMarker(std::int16_t line) { PutBack(hand, MarkerX, static_cast<std::int16_t>(75 + line)); }

std::int16_t LastLine() { return std::max<std::int16_t>(LineCnt, 0); }

// The driver draws its pointer over the shown picture, never into the page,
// so the marker is the page under the pointer with the pointer's masks
// applied as the driver applies them (screen mask AND, pointer mask XOR).
void PaintPointerShape(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    const Mouse::MaskType& shape = Mouse::CurMouseMask;
    const auto left = static_cast<std::int16_t>(Mouse::MouseX - shape.HotX);
    const auto top = static_cast<std::int16_t>(Mouse::MouseY - shape.HotY);
    for (std::int16_t y = y1; y <= y2; ++y)
        for (std::int16_t x = x1; x <= x2; ++x) {
            const int c = x - left, r = y - top;
            if (c < 0 || c > 15 || r < 0 || r > 15) continue;
            const std::uint16_t bit = static_cast<std::uint16_t>(0x8000u >> c);
            std::uint16_t colour = Graph::GetPixel(x, y);
            if (!(shape.Mask[static_cast<std::size_t>(r)] & bit)) colour = 0;
            if (shape.Mask[static_cast<std::size_t>(16 + r)] & bit) colour ^= 15;
            Graph::PutPixel(x, y, colour);
        }
}

}  // namespace

void ResetState() {
    state = {};
    local = {};
}

// ---------------------------------------------------------------- S/N readout

void WriteSN() {
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetTextJustify(Graph::CenterText, Graph::CenterText);
    MenuSt::savecursorposition();
    Graph::SetViewPort(580, 41, 602, 48, true);
    Graph::ClearViewPort();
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
    if (v < 0) v = 0;
    Graph::SetColor(Graph::LightCyan);
    if (lvlHistory) {
        Graph::Line(static_cast<std::int16_t>(639 - v), y, 639, y);
        ReferenceDots(y, Graph::LightGray);
    } else {
        Graph::Line(static_cast<std::int16_t>(639 - lastSN), y, static_cast<std::int16_t>(639 - v), y);
        if (LineCnt % 10 == 0) ReferenceDots(y, Graph::Yellow);
    }
    lastSN = v;
    Graph::SetColor(Graph::Yellow);
}

void SNCaption() {
    CaptionBox();
    if (!peak && !bndlimit) {
        Graph::OutTextXY(1, 5, "S/N=");
        return;
    }
    Graph::OutTextXY(1, 5, "S/N");
    CaptionMark(19, 7, bndlimit ? "l" : "p", Graph::LightRed);
}

// ---------------------------------------------------------------- the S/N task

void SNtask() {
    FFTUn::CutOffDMA();
    Mouse::MouseClicked = false;
    Mouse::HideMouse();
    FullScreen();
    Capture(loc1, MenuX, MenuY, 627, 88);
    MenuSt::MakeBar(MenuX, MenuY, 627, 88, 0);
    FullScreen();
    MenuFont();
    DrawMenu(1);
    Mouse::ShowMouse();
    KeyOrMouse();
    Mouse::HideMouse();
    switch (tn) {
        case 1: SetPeak(); break;
        case 2: SetAvg(); break;
        case 3: SetNormal(); break;
        case 4: SetBndLimit(); break;
        default: EndIt(); break;
    }
    UpdateBothPages();
    MenuSt::setdatawindow();
    Graph::SetColor(Graph::LightGray);
    Graph::Line(0, LineCnt, static_cast<std::int16_t>(Graph::GetMaxX() - 40), LineCnt);
    Graph::SetColor(Graph::Yellow);
    Mouse::ShowMouse();
    Graph::SetTextStyle(Graph::DefaultFont, Graph::HorizDir, 1);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    FFTUn::SetUpDMA();
}

void KeyOrMouse() {
    mous = false;
    key = false;
    while (!mous && !key) {
        Mouse::ReadMouse();
        if (Mouse::MouseClicked) mous = true;
        else if (Crt::KeyPressed()) key = true;
    }
    if (mous) ServiceClick();
    else MakeKeyChoice();
}

void MakeKeyChoice() {
    tn = 1;
    for (;;) {
        bool extended = false;
        const std::uint8_t code = ReadCode(extended);
        if (code == 13 && !extended) return;
        if (code == 72) tn = static_cast<std::int16_t>(tn == 0 ? 4 : tn - 1);  // Up, or "H"
        if (code == 80) tn = static_cast<std::int16_t>(tn == 4 ? 0 : tn + 1);  // Down, or "P"
        DrawMenu(tn);
    }
}

void ServiceClick() {
    const std::int16_t x = Mouse::ClickMouseX, y = Mouse::ClickMouseY;
    tn = 0;
    if (x >= 557 && x <= 622) {
        if (y >= 43 && y <= 49) tn = 1;
        else if (y >= 52 && y <= 58) tn = 2;
        else if (y >= 61 && y <= 67) tn = 3;
        else if (y >= 69 && y <= 75) tn = 4;
    }
    for (std::int16_t row : ScreenOrder) DrawRow(row, Graph::Black, RowMark(row));
    switch (tn) {
        case 1: DrawRow(1, Graph::Yellow, false); break;  // "OFF" whatever the hold: kept as it was
        case 3:
            DrawRow(3, Graph::Yellow, !peak);
            // The BndLimit mark turns yellow and shows the opposite: kept as it was.
            Graph::SetColor(Graph::Yellow);
            OnOff(!bndlimit, Rows[4].y);
            break;
        default: DrawRow(tn, Graph::Yellow, RowMark(tn)); break;
    }
    Crt::Delay(500);
    Mouse::MouseClicked = false;
}

void OnOff(bool a, std::int16_t b) { Graph::OutTextXY(607, b, a ? "ON" : "OFF"); }

void EndIt() {
    RestoreMenu();
    MenuSt::setdatawindow();
}

void SetPeak() {
    RestoreMenu();
    peak = !peak;
    ResetHold();
    CaptionBox();
    Graph::OutTextXY(1, 5, "S/N");
    if (peak) CaptionMark(19, 5, "p", Graph::LightRed);
    average = false;
    MenuSt::setdatawindow();
}

void SetNormal() {
    RestoreMenu();
    peak = false;
    if (bndlimit) {
        bndlimit = false;
        freeleftbndlinemem();
        freerightbndlinemem();
    }
    ResetHold();
    CaptionBox();
    Graph::OutTextXY(1, 5, "S/N=");
    MenuSt::setdatawindow();
}

void SetBndLimit() {
    RestoreMenu();
    if (bndlimit) {
        bndlimit = false;
        eraseleftbndlines();
        eraserightbndlines();
    } else {
        bndlimit = true;
    }
    CaptionBox();
    Graph::OutTextXY(1, 5, "S/N");
    if (bndlimit) CaptionMark(21, 7, "l", Graph::LightRed);
    else if (peak) CaptionMark(21, 5, "p", Graph::LightRed);
    else CaptionMark(21, 5, "=", Graph::LightGray);
    Crt::Delay(500);
    if (bndlimit) {
        getbndlinemem();
    } else {
        freeleftbndlinemem();
        freerightbndlinemem();
    }
    MenuSt::setdatawindow();
}

void UpdateBothPages() {
    for (std::uint16_t page : {0, 1}) {
        Graph::SetActivePage(page);
        CaptionBox();
        Graph::ClearViewPort();
        Graph::OutTextXY(1, 5, "S/N");
        if (peak && !bndlimit) CaptionMark(19, 5, "p", Graph::LightRed);
        if (!peak && !bndlimit) CaptionMark(19, 5, "=", Graph::LightGray);
        if (bndlimit) CaptionMark(21, 7, "l", Graph::LightRed);
    }
    Graph::SetActivePage(page0 ? 0 : 1);
}

void SetAvg() {
    average = true;
    FullScreen();
    Capture(loc2, StripX, 80, 639, 349);
    MenuFont();
    Graph::SetColor(Graph::LightGray);  // the panel's colour wipes the black "OFF"
    OnOff(false, Rows[2].y);
    Graph::SetColor(Graph::Yellow);
    OnOff(true, Rows[2].y);
    scrnstart = 80;
    Graph::SetViewPort(StripX, 80, 639, 349, true);
    Graph::ClearViewPort();
    FullScreen();
    SNBars(0, LineCnt, Graph::LightCyan, true);
    if (mous) SetRangeWithMouse();
    else SetRangeWithKey();
    Mouse::HideMouse();
    FullScreen();
    PutBack(loc2, StripX, 80);
    loc2.Free();
    PutBack(loc1, MenuX, MenuY);
    loc1.Free();
    Mouse::ShowMouse();
    ResetHold();
    Graph::SetColor(Graph::LightGray);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    average = false;
    MenuSt::setdatawindow();
}

void SetRangeWithMouse() {
    scrnstart = 80;
    Mouse::MouseGraphicCursor(Mouse::MouseRightHand);
    Mouse::SetMouseArea(0, 0, Graph::GetMaxX(), Graph::GetMaxY());
    Mouse::MouseClicked = false;
    Graph::SetLineStyle(Graph::SolidLn, 0, Graph::NormWidth);
    Graph::SetColor(Graph::Yellow);
    FullScreen();
    Mouse::ShowMouse();
    do {
        Mouse::ReadMouse();
    } while (!Mouse::MouseClicked);
    if (Mouse::MouseButtons & Mouse::MouseLeftButton) {
        Uverpos = std::max(Mouse::MouseY, scrnstart);
        lastpnt = Uverpos;
        SNBar(static_cast<std::int16_t>(Uverpos - 80), Graph::Blue, false);
    }
    const auto lastRow = static_cast<std::int16_t>(80 + LineCnt);
    while (Mouse::MouseButtons != 0) {
        Mouse::ReadMouse();
        if (Mouse::MouseY < Uverpos) Uverpos = std::max(Mouse::MouseY, scrnstart);
        if ((Mouse::MouseButtons & Mouse::MouseLeftButton) && Mouse::MouseY > scrnstart && Mouse::MouseY != lastpnt &&
            Mouse::MouseY <= lastRow) {
            const auto first = static_cast<std::int16_t>(Uverpos - 80);
            SNBars(first, static_cast<std::int16_t>(lastpnt - 80), Graph::LightCyan, true);
            lastpnt = std::min(Mouse::MouseY, lastRow);
            SNBars(first, static_cast<std::int16_t>(lastpnt - 80), Graph::Red, false);
        }
    }
    // Low limit first: with no line written the end lands above the start.
    const std::int16_t endRow = std::min(std::max<std::int16_t>(Mouse::MouseY, 80), lastRow);
    const std::int16_t startRow = std::max<std::int16_t>(Uverpos, 80);
    start = static_cast<std::int16_t>(startRow - 80);
    endof = static_cast<std::int16_t>(endRow - 80);
    Mouse::MouseGraphicCursor(Mouse::MouseStandard);
    if (endRow >= startRow) DoTheAvg();
    Mouse::SetMouseArea(0, 0, Graph::GetMaxX(), Graph::GetMaxY());
    Mouse::HideMouse();
    FullScreen();
    SNBars(0, LineCnt, Graph::Blue, true);
    Graph::SetColor(Graph::Yellow);
    Mouse::ShowMouse();
}

void GethandANDmemforsnipitANDhand() {
    Mouse::MouseGraphicCursor(Mouse::MouseRightHand);
    Mouse::SetMousePosition(118, 15);
    Mouse::ShowMouse();
    FullScreen();
    if (Mouse::MouseInstalled) {
        Rtl::HeapBlock under;
        Capture(under, 104, 10, 118, 22);
        PaintPointerShape(104, 10, 118, 22);
        Capture(hand, 104, 10, 118, 22);
        PutBack(under, 104, 10);
    } else {
        Capture(hand, 104, 10, 118, 22);  // the drawn pointer is in the page already
    }
    Mouse::HideMouse();
    snipit = Rtl::HeapBlock(hand.size());
}

void SetRangeWithKey() {
    GethandANDmemforsnipitANDhand();
    Mouse::HideMouse();
    scrnstart = 80;
    endpnt = 0;
    posarrow = 0;
    Graph::SetColor(Graph::White);
    SaveUnderMarker(endpnt);
    PutMarker(endpnt);
    SNBar(0, Graph::Blue, false);

    // The start of the range: Home, Esc or Enter ends it.
    for (;;) {
        bool extended = false;
        const std::uint8_t code = ReadCode(extended);
        if (extended) {
            if (code == 0x48) posarrow = static_cast<std::int16_t>(posarrow - 1);
            if (code == 0x50) posarrow = static_cast<std::int16_t>(posarrow + 1);
            if (code == 0x49) posarrow = static_cast<std::int16_t>(posarrow - 5);
            if (code == 0x51) posarrow = static_cast<std::int16_t>(posarrow + 5);
        }
        posarrow = std::clamp<std::int16_t>(posarrow, 0, LastLine());
        PositionStartPointer(endpnt);
        endpnt = posarrow;
        if ((extended && code == 0x47) || (!extended && (code == 27 || code == 13))) break;
    }

    // The end of the range: Enter ends it.
    endpnt = posarrow;
    bool first = true;
    for (;;) {
        bool extended = false;
        const std::uint8_t code = ReadCode(extended);
        if (first) {
            RestoreUnderMarker(endpnt);
            SaveUnderMarker(endpnt);
            first = false;
        }
        const std::int16_t last = endpnt;
        if (extended) {
            if (code == 0x48) endpnt = static_cast<std::int16_t>(endpnt - 1);
            if (code == 0x50) endpnt = static_cast<std::int16_t>(endpnt + 1);
            if (code == 0x49) endpnt = static_cast<std::int16_t>(endpnt - 5);
            if (code == 0x51) endpnt = static_cast<std::int16_t>(endpnt + 5);
        }
        if (endpnt < posarrow) posarrow = endpnt;
        if (endpnt < 0) {
            endpnt = 0;
            posarrow = 0;
            SNBar(0, Graph::Blue, false);
        }
        endpnt = std::min(endpnt, Graph::GetMaxY());
        endpnt = std::min(endpnt, LastLine());
        PositionEndPointer(last);
        if (!extended && code == 13) break;
    }

    endof = endpnt;
    start = posarrow;
    if (endof >= start && start >= 0 && endof <= LineCnt) DoTheAvg();
    FullScreen();
    SNBars(0, LineCnt, Graph::LightCyan, true);
    RestoreUnderMarker(endpnt);
    Mouse::MouseGraphicCursor(Mouse::MouseStandard);
    snipit.Free();
    hand.Free();
    Graph::SetColor(Graph::Yellow);
    Mouse::ShowMouse();
}

void PositionStartPointer(std::int16_t last) {
    RestoreUnderMarker(last);
    SNBar(last, Graph::LightCyan, true);
    SaveUnderMarker(posarrow);
    PutMarker(posarrow);
    SNBar(posarrow, Graph::Blue, true);
}

void PositionEndPointer(std::int16_t last) {
    RestoreUnderMarker(last);
    SNBars(posarrow, last, Graph::LightCyan, true);
    SNBars(posarrow, endpnt, Graph::Blue, true);
    SaveUnderMarker(endpnt);
    PutMarker(endpnt);
}

std::string MeanText(long double sum, std::int16_t count) {
    const std::int32_t mean = Rtl::Trunc(sum / count);
    return Rtl::PStr<2>(Rtl::Str(mean)).str() + " db";  // cut to 2 characters: -12 shows as -1, kept as it was
}

void DoTheAvg() {
    long double sum = 0;
    for (std::int16_t i = start; i <= endof; ++i) sum += SNbins[static_cast<std::size_t>(i)];
    const std::string text = MeanText(sum, static_cast<std::int16_t>(endof - start + 1));
    MenuSt::MakeBar(MenuX, MenuY, 622, 71, 0);
    FullScreen();
    Graph::SetColor(Graph::Blue);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::OutTextXY(564, 49, text);
    Mouse::SetMouseArea(0, 0, Graph::GetMaxX(), Graph::GetMaxY());
    Mouse::MouseClicked = false;
    for (;;) {
        Mouse::ReadMouse();
        if (Mouse::MouseClicked) break;
        if (Crt::KeyPressed()) {
            bool extended = false;
            ReadCode(extended);
            break;
        }
    }
}

// ---------------------------------------------------------------- band-limit lines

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
