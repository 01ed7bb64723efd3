// SPDX-License-Identifier: GPL-3.0-or-later
// dbscale's S/N task: the small modal menu (Peak, Average, Normal,
// BndLimit, Exit) run with capture stopped, and the Average range chosen by
// keys or by a drag.
#include "measure/dbscale.h"

#include <algorithm>

#include "display/MenuSt.h"
#include "engine/FFTUn.h"
#include "measure/dbscaleDraw.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/Session.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"

namespace dbscale {

using namespace Varibl;
using namespace draw;

namespace {

// State no other part of the program uses.
struct Local {
    // Filled by SNtask before the bar covers the screen; each menu choice puts it back and frees
    // it.
    Rtl::HeapBlock loc1;                    // the screen under the menu
    Rtl::HeapBlock loc2;                    // the right-hand strip under the Average bars
    Rtl::HeapBlock hand, snipit;            // the key range's marker and the screen under it
    std::int16_t scrnstart = 80;            // the waterfall's first screen row
    // While the start is being chosen, endpnt holds the line where the marker last stood; it
    // becomes the range's end in the second loop.
    std::int16_t posarrow = 0, endpnt = 0;  // key range: start and end line
    std::int16_t lastpnt = 0;               // pointer range: last row drawn red
};
// The names below are references into this object. ResetTaskState assigns to it in place, so they
// stay bound and the old images are released.
Local local;
auto& loc1 = local.loc1;
auto& loc2 = local.loc2;
auto& hand = local.hand;
auto& snipit = local.snipit;
auto& scrnstart = local.scrnstart;
auto& posarrow = local.posarrow;
auto& endpnt = local.endpnt;
auto& lastpnt = local.lastpnt;

constexpr std::int16_t MenuX = 555, MenuY = 40;  // the menu's top left corner
constexpr std::int16_t StripX = 599;             // the right-hand strip's left edge
constexpr std::int16_t MarkerX = 580;            // the key range's marker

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
// Exit is choice 0 but stands lowest on the screen, so rows are drawn in this order and not by
// index.
constexpr std::int16_t ScreenOrder[5] = {1, 2, 3, 4, 0};

bool RowMark(std::int16_t row) {
    switch (row) {
    case 1: return peak;
    case 2: return average;
    // Normal is marked ON whenever peak hold is off, even while the band limits are on.
    case 3: return !peak;
    case 4: return bndlimit;
    default: return false;  // Exit never shows ON
    }
}

void DrawRow(std::int16_t row, std::uint16_t colour, bool mark) {
    const MenuRow& r = Rows[row];
    // OnOff sets no colour of its own, so this one serves for both the row's text and its mark.
    Graph::SetColor(colour);
    Graph::OutTextXY(557, r.y, r.text);
    OnOff(mark, r.y);
}

// All rows in black with their marks, then `highlight` in yellow.
void DrawMenu(std::int16_t highlight) {
    // Blackening every row first also takes the yellow off the row highlighted before, so no
    // caller needs to remember which one that was.
    for (std::int16_t row : ScreenOrder) DrawRow(row, Graph::Black, RowMark(row));
    DrawRow(highlight, Graph::Yellow, RowMark(highlight));
}

void MenuFont() {
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
}

// Reads one key; an extended key gives its second code. A leave request
// reads as Esc.
std::uint8_t ReadCode(bool& extended) {
    extended = false;
    // Code 27 alone cannot tell a leave request from a real Esc; callers for whom that matters ask
    // Session::LeaveRequested() afterwards.
    if (!Session::KeyOrLeave()) return 27;
    auto c = static_cast<std::uint8_t>(Crt::ReadKey());
    // A first byte of 0 announces an extended key. Both bytes must be read here, or the second
    // would turn up as a typed character on the next call.
    extended = c == 0;
    if (extended) c = static_cast<std::uint8_t>(Crt::ReadKey());
    return c;
}

void RestoreMenu() {
    FullScreen();
    PutBack(loc1, MenuX, MenuY);
    loc1.Free();
}

// WriteSN replaces the held text only when a new figure is greater than oldval, so after this the
// hold shows "0" until an S/N of at least 1 arrives.
void ResetHold() {
    oldpeak = "0";
    oldval = 0;
    StringSN = "0";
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
    // The hot spot is the pixel inside the shape that sits at the pointer's position; subtracting
    // it gives the shape's top left corner.
    const auto left = static_cast<std::int16_t>(Mouse::MouseX - shape.HotX);
    const auto top = static_cast<std::int16_t>(Mouse::MouseY - shape.HotY);
    for (std::int16_t y = y1; y <= y2; ++y)
        for (std::int16_t x = x1; x <= x2; ++x) {
            const int c = x - left, r = y - top;
            // The shape is 16 by 16. Pixels outside it are left alone, which also keeps the shift
            // and the mask indexes in range.
            if (c < 0 || c > 15 || r < 0 || r > 15) continue;
            // The leftmost column is the top bit: column 0 tests 0x8000 and column 15 tests
            // 0x0001.
            const std::uint16_t bit = static_cast<std::uint16_t>(0x8000u >> c);
            std::uint16_t colour = Graph::GetPixel(x, y);
            // Entries 0 to 15 are the screen mask and 16 to 31 the pointer mask. A clear screen
            // bit blackens the pixel, then a set pointer bit flips all four colour bits: together
            // they give white (0 to 15), while the flip alone inverts what is there.
            if (!(shape.Mask[static_cast<std::size_t>(r)] & bit)) colour = 0;
            if (shape.Mask[static_cast<std::size_t>(16 + r)] & bit) colour ^= 15;
            Graph::PutPixel(x, y, colour);
        }
}

}  // namespace

void draw::ResetTaskState() { local = {}; }

// Runs the whole task as one blocking call between CutOffDMA and SetUpDMA. KeyOrMouse leaves the
// choice in tn and the way it was made in mous and key, which SetAvg reads later. Each branch of
// the switch must put loc1 back itself, since nothing after the switch removes the menu.
void SNtask() {
    FFTUn::CutOffDMA();
    // An earlier click still pending would otherwise be taken by KeyOrMouse as a choice.
    Mouse::MouseClicked = false;
    Mouse::HideMouse();
    FullScreen();
    // Has to come before MakeBar, which paints over the same rectangle.
    Capture(loc1, MenuX, MenuY, 627, 88);
    MenuSt::MakeBar(MenuX, MenuY, 627, 88, 0);
    FullScreen();
    MenuFont();
    // Peak is highlighted because MakeKeyChoice also starts with tn at 1; the two must agree.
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
    // The choices draw the caption on the active page only; this brings both pages into line with
    // the final peak and bndlimit.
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

// Polls until one source answers; a click wins when both are waiting. The key is only detected
// here and is read by MakeKeyChoice.
void KeyOrMouse() {
    mous = false;
    key = false;
    while (!mous && !key) {
        // A leave request closes the menu as its end row does.
        if (Session::LeaveRequested()) {
            tn = 0;
            return;
        }
        Mouse::ReadMouse();
        if (Mouse::MouseClicked) mous = true;
        else if (Crt::KeyPressed()) key = true;
    }
    if (mous) ServiceClick();
    else MakeKeyChoice();
}

// Choices wrap round in screen order: Down goes 1, 2, 3, 4, 0 and back to 1, while Up from Exit
// (0) lands on BndLimit (4). Esc moves nothing; Enter on Exit closes the menu.
void MakeKeyChoice() {
    tn = 1;
    for (;;) {
        bool extended = false;
        const std::uint8_t code = ReadCode(extended);
        // Tested before the code is used, because a leave request arrives as Esc, which would just
        // redraw the menu and loop on.
        if (Session::LeaveRequested()) {
            tn = 0;
            return;
        }
        if (code == 13 && !extended) return;
        if (code == 72) tn = static_cast<std::int16_t>(tn == 0 ? 4 : tn - 1);  // Up, or "H"
        if (code == 80) tn = static_cast<std::int16_t>(tn == 4 ? 0 : tn + 1);  // Down, or "P"
        DrawMenu(tn);
    }
}

void ServiceClick() {
    const std::int16_t x = Mouse::ClickMouseX, y = Mouse::ClickMouseY;
    // Exit is the default, so its own row, the gaps between rows and any click outside the menu
    // all close it. A click at y 50, for example, falls between Peak (43..49) and Average (52..58)
    // and gives 0.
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

// Changes no mode, so peak, the band limits and the held figure carry on as they were.
void EndIt() {
    RestoreMenu();
    MenuSt::setdatawindow();
}

void SetPeak() {
    // The menu's box overlaps the caption's (both start at x 555, and rows 40 to 49 are shared),
    // so the menu must be gone before the caption is drawn.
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
    // loc1 was saved with the band-limit lines showing, and the menu reaches down to row 88 while
    // the lines begin at row 80. Putting it back after the lines were erased could bring a piece
    // of the right line back.
    RestoreMenu();
    peak = false;
    if (bndlimit) {
        bndlimit = false;
        // Freeing puts the saved column back on the screen first, so the lines need no separate
        // erasing.
        freeleftbndlinemem();
        freerightbndlinemem();
    }
    ResetHold();
    CaptionBox();
    Graph::OutTextXY(1, 5, "S/N=");
    MenuSt::setdatawindow();
}

void SetBndLimit() {
    // When the lines are being switched on, the columns under them are saved further down; with
    // the menu still showing, the right line's column at x 600 would take in a piece of it.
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
    // The band limits take precedence over peak hold in the caption; peak itself keeps its value
    // and its mark returns when the limits go off.
    if (bndlimit) CaptionMark(21, 7, "l", Graph::LightRed);
    else if (peak) CaptionMark(21, 5, "p", Graph::LightRed);
    else CaptionMark(21, 5, "=", Graph::LightGray);
    Crt::Delay(500);
    if (bndlimit) {
        // Starts afresh at x 30 and 600 each time; positions from an earlier use are not kept.
        getbndlinemem();
    } else {
        freeleftbndlinemem();
        freerightbndlinemem();
    }
    MenuSt::setdatawindow();
}

void UpdateBothPages() {
    // The box is cleared on each page because text is drawn over what is there; without that, an
    // old mark would show through the new one. Exactly one of the three marks applies, with
    // bndlimit ahead of peak.
    for (std::uint16_t page : {0, 1}) {
        Graph::SetActivePage(page);
        CaptionBox();
        Graph::ClearViewPort();
        Graph::OutTextXY(1, 5, "S/N");
        if (peak && !bndlimit) CaptionMark(19, 5, "p", Graph::LightRed);
        if (!peak && !bndlimit) CaptionMark(19, 5, "=", Graph::LightGray);
        if (bndlimit) CaptionMark(21, 7, "l", Graph::LightRed);
    }
    // The loop leaves page 1 active, so the working page is chosen again from page0.
    Graph::SetActivePage(page0 ? 0 : 1);
}

void SetAvg() {
    average = true;
    FullScreen();
    // Taken while the menu is showing, so this strip includes the menu's part from x 599 to 627 on
    // rows 80 to 88. That decides the order of restoring below.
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
    // The flag was set by KeyOrMouse: whoever clicked the menu drags the range, whoever used a key
    // sets it by keys.
    if (mous) SetRangeWithMouse();
    else SetRangeWithKey();
    Mouse::HideMouse();
    FullScreen();
    // The strip goes back before the menu's area. loc2 holds a corner of the menu, which loc1,
    // saved before the menu was drawn, then covers with the real screen. The other way round that
    // corner would stay.
    PutBack(loc2, StripX, 80);
    loc2.Free();
    PutBack(loc1, MenuX, MenuY);
    loc1.Free();
    Mouse::ShowMouse();
    // Choosing Average also empties the peak hold, though peak itself stays on or off as it was.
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
    // Drops the click that chose Average, so the wait below ends only on a new one.
    Mouse::MouseClicked = false;
    Graph::SetLineStyle(Graph::SolidLn, 0, Graph::NormWidth);
    Graph::SetColor(Graph::Yellow);
    FullScreen();
    Mouse::ShowMouse();
    do {
        Mouse::ReadMouse();
    } while (!Mouse::MouseClicked && !Session::LeaveRequested());
    if (Mouse::MouseButtons & Mouse::MouseLeftButton) {
        // The drag's start is a screen row, not a line number, and a click above the waterfall
        // counts as row 80.
        Uverpos = std::max(Mouse::MouseY, scrnstart);
        lastpnt = Uverpos;
        SNBar(static_cast<std::int16_t>(Uverpos - 80), Graph::Blue, false);
    }
    const auto lastRow = static_cast<std::int16_t>(80 + LineCnt);
    while (Mouse::MouseButtons != 0) {
        Mouse::ReadMouse();
        // Dragging above the starting row moves the start up with the pointer, down to no less
        // than row 80; dragging back down does not undo that.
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
    // DoTheAvg divides by the number of lines, so the range must hold at least one. With LineCnt
    // at -1, lastRow is 79 and the test fails.
    if (endRow >= startRow && !Session::LeaveRequested()) DoTheAvg();
    Mouse::SetMouseArea(0, 0, Graph::GetMaxX(), Graph::GetMaxY());
    Mouse::HideMouse();
    FullScreen();
    SNBars(0, LineCnt, Graph::Blue, true);
    Graph::SetColor(Graph::Yellow);
    Mouse::ShowMouse();
}

// Gets the marker by copying the pointer's own shape from a 15 by 13 box in the header, the same
// size as the box SaveUnderMarker uses. The two must stay equal, since hand is later drawn over
// the area saved in snipit.
void GethandANDmemforsnipitANDhand() {
    Mouse::MouseGraphicCursor(Mouse::MouseRightHand);
    Mouse::SetMousePosition(118, 15);
    Mouse::ShowMouse();
    FullScreen();
    if (Mouse::MouseInstalled) {
        // The shape is painted into the page just long enough to copy it; the pixels beneath are
        // put back at once.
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
    // The screen is saved before the marker goes over it; this pair starts the cycle that the
    // Position functions carry on.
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
        // Remembers where the marker now stands, for the next call to take it off.
        endpnt = posarrow;
        // A leave request ends this loop as Esc; the second loop then ends on its own test of
        // LeaveRequested.
        if ((extended && code == 0x47) || (!extended && (code == 27 || code == 13))) break;
    }

    // The end of the range: Enter ends it.
    endpnt = posarrow;
    bool first = true;
    for (;;) {
        bool extended = false;
        const std::uint8_t code = ReadCode(extended);
        if (first) {
            // The marker still stands on the start line, where endpnt also is; it is lifted and
            // the screen beneath saved again, so snipit keeps matching line endpnt.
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
        // An end moved above the start takes the start with it: from 10..10, PgUp gives 5..5, and
        // a following Down gives 5..6, not 6..10.
        if (endpnt < posarrow) posarrow = endpnt;
        if (endpnt < 0) {
            endpnt = 0;
            posarrow = 0;
            SNBar(0, Graph::Blue, false);
        }
        endpnt = std::min(endpnt, Graph::GetMaxY());
        endpnt = std::min(endpnt, LastLine());
        PositionEndPointer(last);
        if ((!extended && code == 13) || Session::LeaveRequested()) break;
    }

    endof = endpnt;
    start = posarrow;
    // LastLine never goes below 0, so with a negative LineCnt endof is still 0; the comparison
    // with LineCnt is what stops a mean over no lines.
    if (endof >= start && start >= 0 && endof <= LineCnt && !Session::LeaveRequested()) DoTheAvg();
    FullScreen();
    SNBars(0, LineCnt, Graph::LightCyan, true);
    // Must come before snipit is freed, and with endpnt unchanged since the last
    // PositionEndPointer, or the wrong rows would be restored.
    RestoreUnderMarker(endpnt);
    Mouse::MouseGraphicCursor(Mouse::MouseStandard);
    snipit.Free();
    hand.Free();
    Graph::SetColor(Graph::Yellow);
    Mouse::ShowMouse();
}

void PositionStartPointer(std::int16_t last) {
    // The old marker comes off before the new place is saved. Boxes fewer than 13 lines apart
    // overlap, and snipit would otherwise keep pieces of the marker and leave them on the screen
    // at the next move.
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
    // Saved after the bars are recoloured, since a bar of 45 dB or more reaches into the marker's
    // box (x 580 to 594).
    SaveUnderMarker(endpnt);
    PutMarker(endpnt);
}

std::string MeanText(long double sum, std::int16_t count) {
    // Truncates towards zero and does not round: a sum of 47 over 4 lines is 11.75 and shows as
    // "11 db". The count must not be 0.
    const std::int32_t mean = Rtl::Trunc(sum / count);
    return Rtl::PStr<2>(Rtl::Str(mean)).str() + " db";  // cut to 2 characters: -12 shows as -1, kept as it was
}

// Expects start <= endof, which both range functions check before calling. Blocks until a click, a
// key or a leave request.
void DoTheAvg() {
    long double sum = 0;
    for (std::int16_t i = start; i <= endof; ++i) sum += SNbins[static_cast<std::size_t>(i)];
    const std::string text = MeanText(sum, static_cast<std::int16_t>(endof - start + 1));
    // Lies wholly inside the menu's rectangle, so putting loc1 back in SetAvg removes it too.
    MenuSt::MakeBar(MenuX, MenuY, 622, 71, 0);
    FullScreen();
    Graph::SetColor(Graph::Blue);
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::OutTextXY(564, 49, text);
    Mouse::SetMouseArea(0, 0, Graph::GetMaxX(), Graph::GetMaxY());
    // Forgets the click that began the drag, which would otherwise close the result at once.
    Mouse::MouseClicked = false;
    while (!Session::LeaveRequested()) {
        Mouse::ReadMouse();
        if (Mouse::MouseClicked) break;
        if (Crt::KeyPressed()) {
            bool extended = false;
            // The key is read to the end, both bytes of an extended one, so that nothing is left
            // for the next reader to take as a command.
            ReadCode(extended);
            break;
        }
    }
}

}  // namespace dbscale
