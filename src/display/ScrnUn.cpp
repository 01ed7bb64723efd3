// ScrnUn: what a click on the run screen does. The header band maps to panel
// command codes; the waterfall keeps the button state of a measurement.
#include "display/ScrnUn.h"

#include "engine/Varibl.h"
#include "platform/Crt.h"
#include "pointer/Mouse.h"

namespace ScrnUn {

using namespace Varibl;

namespace {

struct HitRow {
    std::int16_t x1, x2, y1, y2;
    std::uint16_t code;
};

// The header's click areas, searched in this order; the first match wins.
constexpr HitRow HitMap[] = {
    {0, 50, 0, 8, 3},          // level meter, top edge: synchronous set-up
    {0, 15, 64, 75, 5},        // LT: long-term store
    {119, 135, 10, 21, 1},     // F1
    {168, 184, 10, 21, 4},     // F2
    {168, 184, 50, 61, 16384}, // Find
    {217, 233, 10, 21, 8},     // F3
    {237, 253, 50, 61, 4096},  // Record
    {266, 282, 10, 21, 16},    // F4
    {315, 331, 10, 21, 32},    // F5
    {336, 352, 50, 61, 2},     // ClrScr
    {364, 380, 10, 21, 64},    // F6
    {413, 450, 49, 60, 128},   // Exit
    {413, 429, 10, 21, 32768}, // F7: 32769 with the right button
    {462, 478, 10, 21, 8192},  // F8
    {553, 568, 50, 61, 256},   // SN
    {86, 97, 32, 42, 512},     // level +
    {86, 97, 44, 54, 1024},    // level -
    {74, 85, 32, 53, 2048},    // Auto
    {119, 135, 50, 61, 4097},  // kept on purpose: a code no command uses
};

}  // namespace

void WhatFunction() {
    const std::int16_t x = Mouse::ClickMouseX;
    const std::int16_t y = Mouse::ClickMouseY;
    MouseFlg = 0;
    for (const HitRow& row : HitMap) {
        if (x < row.x1 || x > row.x2 || y < row.y1 || y > row.y2) continue;
        MouseFlg = row.code;
        if (row.code == 32768) {
            if (Mouse::MouseClickButton == Mouse::MouseLeftButton)
                MouseFlg = 32768;
            else if (Mouse::MouseClickButton == Mouse::MouseRightButton)
                MouseFlg = 32769;
            else
                MouseFlg = 0;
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
        // Forget the buttons and look again: a held left button starts a selection box.
        Mouse::MouseButtons = 0;
        Mouse::ReadMouse();
        // A right click after a left one ends the measurement (the offset readout's clearing).
        if (leftbut && rightbut) {
            leftbut = false;
            rightbut = false;
        }
        Mouse::ShowMouse();
    }
    do {
        Mouse::ReadMouse();
    } while (Mouse::MouseButtons != 0);
    Mouse::MouseClicked = false;
    Mouse::MouseButtons = 0;
    Mouse::ShowMouse();
    Mouse::SetMouseArea(WhereMouseArea[0], WhereMouseArea[1], WhereMouseArea[2], WhereMouseArea[3]);
}

void ClrKybdQueue() {
    while (Crt::KeyPressed()) Crt::ReadKey();
}

}  // namespace ScrnUn
