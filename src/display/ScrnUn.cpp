// SPDX-License-Identifier: GPL-3.0-or-later
// ScrnUn: what a click on the run screen does. The header band maps to panel
// command codes; the waterfall keeps the button state of a measurement and
// asks whether the audio under a selection box is to be saved.
#include "display/ScrnUn.h"

#include <array>

#include "display/Frame.h"
#include "display/MenuSt.h"
#include "measure/dbscale.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/Session.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"

namespace ScrnUn {

using namespace Varibl;

namespace {

// State no other module uses.
struct Local {
    // The pointer's allowed area on entry to keycombo (x1, y1, x2, y2), put back on exit.
    std::array<std::int16_t, 4> WhereMouseArea{};
};
Local local;
auto& WhereMouseArea = local.WhereMouseArea;

struct HitRow {
    std::int16_t x1, x2, y1, y2;
    std::uint16_t code;
};

// The header's click areas, searched in this order; the first match wins.
constexpr HitRow HitMap[] = {
    {0, 50, 0, 8, 3},           // level meter, top edge: synchronous set-up
    {0, 15, 64, 75, 5},         // LT: long-term store
    {119, 135, 10, 21, 1},      // F1
    {168, 184, 10, 21, 4},      // F2
    {168, 184, 50, 61, 16384},  // Find
    {217, 233, 10, 21, 8},      // F3
    {237, 253, 50, 61, 4096},   // Record
    {266, 282, 10, 21, 16},     // F4
    {315, 331, 10, 21, 32},     // F5
    {336, 352, 50, 61, 2},      // ClrScr
    {364, 380, 10, 21, 64},     // F6
    {413, 450, 49, 60, 128},    // Exit
    {413, 429, 10, 21, 32768},  // F7: 32769 with the right button
    {462, 478, 10, 21, 8192},   // F8
    {553, 568, 50, 61, 256},    // SN
    {86, 97, 32, 42, 512},      // level +
    {86, 97, 44, 54, 1024},     // level -
    {74, 85, 32, 53, 2048},     // Auto
    {119, 135, 50, 61, 4097},   // kept on purpose: a code no command uses
};

// A selection box taller than ten rows: F2 or a click on the F2 button asks
// the run loop to export its audio; anything else, or recording off, drops it.
void ConfirmSaveWAV() {
    SaveWAV = false;
    Mouse::SetMouseArea(0, 0, Graph::GetMaxX(), 79);
    Mouse::MouseClicked = false;  // the second look in keycombo takes a held button for a new click
    bool confirmed = false;
    while (!Session::LeaveRequested()) {
        Mouse::ReadMouse();
        if (Mouse::MouseClicked) {
            confirmed = Mouse::ClickMouseX >= 168 && Mouse::ClickMouseX <= 184 && Mouse::ClickMouseY >= 10 &&
                        Mouse::ClickMouseY <= 21;
            break;
        }
        if (Crt::KeyPressed()) {
            // An extended key is read whole; F2 is 0 then 60.
            confirmed = Crt::ReadKey() == 0 && Crt::ReadKey() == 60;
            break;
        }
    }
    SaveWAV = confirmed && AutoRecord;
    Mouse::SetMouseArea(0, 80, Graph::GetMaxX(), Graph::GetMaxY());
    Mouse::MouseClicked = false;
}

}  // namespace

void ResetState() { local = {}; }

void WhatFunction() {
    const std::int16_t x = Mouse::ClickMouseX;
    const std::int16_t y = Mouse::ClickMouseY;
    MouseFlg = 0;
    for (const HitRow& row : HitMap) {
        if (x < row.x1 || x > row.x2 || y < row.y1 || y > row.y2) continue;
        MouseFlg = row.code;
        if (row.code == 32768) {
            if (Mouse::MouseClickButton == Mouse::MouseLeftButton) MouseFlg = 32768;
            else if (Mouse::MouseClickButton == Mouse::MouseRightButton) MouseFlg = 32769;
            else MouseFlg = 0;
        }
        break;
    }
    Mouse::MouseClicked = false;
}

void keycombo() {
    WhereMouseArea = {Mouse::M.MouseAreaX1, Mouse::M.MouseAreaY1, Mouse::M.MouseAreaX2, Mouse::M.MouseAreaY2};
    Mouse::HideMouse();
    Mouse::ReadMouse();
    if (Mouse::ClickMouseY < 80) {
        WhatFunction();
    } else {
        Mouse::ReadMouse();
        if (Mouse::MouseButtons & Mouse::MouseLeftButton) leftbut = true;
        if ((Mouse::MouseButtons & Mouse::MouseRightButton) && leftbut) rightbut = true;
        if (leftbut && !rightbut) dbscale::freq();
        // Forget the buttons and look again: a left button still held is a drag.
        Mouse::MouseButtons = 0;
        Mouse::ReadMouse();
        if (Mouse::MouseButtons & Mouse::MouseLeftButton) Frame::FrameMaker(closeval > 0 && openval > 0 ? 2 : 0);
        if (leftbut && rightbut && SaveWAV) ConfirmSaveWAV();
        if (!SaveWAV && WasInFM) {
            Mouse::HideMouse();
            Frame::ReplaceFinalWindow();
            MenuSt::setdatawindow();
            Graph::SetColor(Graph::LightGray);
            Graph::Line(0, static_cast<std::int16_t>(LineCnt - 1), 639, static_cast<std::int16_t>(LineCnt - 1));
            Mouse::ShowMouse();
        }
        if (WasInFM) {
            Graph::SetFillStyle(Graph::SolidFill, Graph::DarkGray);
            WasInFM = false;
        }
        if (leftbut && rightbut) dbscale::freqoffset();
        Mouse::ShowMouse();
    }
    do {
        Mouse::ReadMouse();
    } while (Mouse::MouseButtons != 0 && !Session::LeaveRequested());
    Mouse::MouseClicked = false;
    Mouse::MouseButtons = 0;
    Mouse::ShowMouse();
    Mouse::SetMouseArea(WhereMouseArea[0], WhereMouseArea[1], WhereMouseArea[2], WhereMouseArea[3]);
}

void ClrKybdQueue() {
    while (Crt::KeyPressed()) Crt::ReadKey();
}

}  // namespace ScrnUn
