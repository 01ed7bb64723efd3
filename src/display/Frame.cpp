// SPDX-License-Identifier: GPL-3.0-or-later
// Frame: the box follows the pointer while a button is held. Each move puts
// back the four one-pixel strips saved under the old outline, saves those
// under the new one and draws it, so the picture under the box survives.
#include "display/Frame.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/Crt.h"
#include "platform/Session.h"
#include "pointer/Mouse.h"
#include "state/Varibl.h"

namespace Frame {

using namespace Varibl;

namespace {

// State no other module uses: where the drag began and where the pointer
// was at the box's last move.
struct Local {
    std::int16_t anchorX = 0, anchorY = 0;
    std::int16_t pointerX = 0, pointerY = 0;
};
Local local;
auto& anchorX = local.anchorX;
auto& anchorY = local.anchorY;
auto& pointerX = local.pointerX;
auto& pointerY = local.pointerY;

Rtl::HeapBlock Take(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    Rtl::HeapBlock block(Graph::ImageSize(x1, y1, x2, y2));
    Graph::GetImage(x1, y1, x2, y2, block.data());
    return block;
}

// A strip that was never saved (or already put back) has nothing to give.
void PutBack(Rtl::HeapBlock& block, std::int16_t x, std::int16_t y) {
    if (!block.allocated()) return;
    Graph::PutImage(x, y, block.data(), Graph::NormalPut);
    block.Free();
}

// (holdX, holdY) becomes the top left corner, compared unsigned as the original did.
void OrderCorners() {
    if (static_cast<std::uint16_t>(holdX) > static_cast<std::uint16_t>(lastXX)) std::swap(holdX, lastXX);
    if (static_cast<std::uint16_t>(holdY) > static_cast<std::uint16_t>(lastYY)) std::swap(holdY, lastYY);
}

// Both corners at the pointer: a drag starts here.
void StartBox() {
    holdX = lastXX = anchorX = pointerX = Mouse::MouseX;
    holdY = lastYY = anchorY = pointerY = Mouse::MouseY;
}

// The box goes from where the drag began to the pointer. The original kept
// the ordered corners only and moved the bottom right one to the pointer,
// so a box dragged up or left shrank to the pointer as soon as it rested:
// here the drag's start stays fixed.
void MoveBoxToPointer() {
    ReplaceArea(holdX, holdY, lastXX, lastYY);
    holdX = anchorX;
    holdY = anchorY;
    lastXX = pointerX = Mouse::MouseX;
    lastYY = pointerY = Mouse::MouseY;
    OrderCorners();
    SaveArea(holdX, holdY, lastXX, lastYY);
    writelines(holdX, holdY, lastXX, lastYY);
}

void ClearClick() {
    Mouse::MouseClicked = false;
    Mouse::MouseButtons = 0;
}

bool RightButtonDown() { return (Mouse::MouseButtons & Mouse::MouseRightButton) != 0; }

void ReadoutValue(std::int16_t y, std::int16_t value) {
    const Rtl::PStr<3> text = Rtl::Str(value);
    Graph::OutTextXY(20, y, text);
}

}  // namespace

void ResetState() {
    state = {};
    local = {};
}

void FrameMaker(std::int16_t tsk) {
    Graph::SetViewPort(0, 0, Graph::GetMaxX(), Graph::GetMaxY(), true);
    task = tsk;
    Mouse::ShowMouse();
    Mouse::MouseClicked = false;
    Mouse::MouseClickButton = 0;
    switch (tsk) {
    case 0:
        Mouse::SetMouseArea(0, 80, Graph::GetMaxX(), Graph::GetMaxY());
        MakeBox();
        break;
    case 1:
        Mouse::SetMouseArea(0, 0, Graph::GetMaxX(), Graph::GetMaxY());
        PreTestBox();
        break;
    case 2:
        Mouse::SetMouseArea(0, 80, Graph::GetMaxX(), Graph::GetMaxY());
        Syncbox();
        break;
    default: break;
    }
}

void MakeBox() {
    std::int16_t threshold = 5;
    StartBox();
    SaveWAV = false;
    ClearClick();
    SaveArea(holdX, holdY, lastXX, lastYY);
    for (;;) {
        Mouse::ReadMouse();
        if (Mouse::MouseButtons == 0 || Session::LeaveRequested()) break;  // a leave request lets go
        // Above the waterfall only a sideways move counts.
        const bool moved = std::abs(Mouse::MouseX - pointerX) > threshold ||
                           (std::abs(Mouse::MouseY - pointerY) > threshold && Mouse::MouseY >= 80);
        if (!moved) continue;
        WasInFM = true;
        threshold = 1;
        Mouse::HideMouse();
        MoveBoxToPointer();
        Mouse::ShowMouse();
        rightbut = true;
    }
    if (std::abs(lastYY - holdY) > 10) SaveWAV = true;
    Mouse::MouseClicked = false;
    WAVstart = holdY;
    WAVend = lastYY;
    if (WAVend < WAVstart) std::swap(WAVstart, WAVend);
    Mouse::ShowMouse();
}

void Syncbox() {
    // MakeBox returns only once every button is up: one drag, one box.
    do MakeBox();
    while (Mouse::MouseButtons != 0 && !Session::LeaveRequested());
}

void PreTestBox() {
    s1234 = Take(0, 0, 639, 79);
    TestBox();
    PutBack(s1234, 0, 0);
}

void TestBox() {
    // Without a pointer driver no click ever comes: nothing to measure.
    if (!Mouse::MouseInstalled) return;
    bool right_seen = false;
    do {
        // A leave request ends the mode as the right button does.
        do Mouse::ReadMouse();
        while (!Mouse::MouseClicked && !Session::LeaveRequested());
        if (RightButtonDown()) right_seen = true;
        ClearClick();
        StartBox();
        XYparams();
        SaveArea(holdX, holdY, lastXX, lastYY);
        for (;;) {
            Mouse::ReadMouse();
            if (Mouse::MouseButtons == 0 || Session::LeaveRequested()) break;
            if (Mouse::MouseX == pointerX && Mouse::MouseY == pointerY) continue;
            if (RightButtonDown()) right_seen = true;
            Mouse::HideMouse();
            MoveBoxToPointer();
            XYparams();
            Mouse::ShowMouse();
            rightbut = true;
        }
        Mouse::HideMouse();
        ReplaceArea(holdX, holdY, lastXX, lastYY);
        XYparams();
        Mouse::MouseClicked = false;
        Mouse::ReadMouse();
        if (RightButtonDown()) right_seen = true;
        if (Crt::KeyPressed()) {
            char key = Crt::ReadKey();
            if (key == 0) key = Crt::ReadKey();  // an extended key by its second code
            if (Rtl::UpCase(key) == 'C' && s1234.allocated()) Graph::PutImage(0, 0, s1234.data(), Graph::NormalPut);
        }
        Mouse::ShowMouse();
    } while (!right_seen && !Session::LeaveRequested());
}

void XYparams() {
    Graph::GetViewSettings(VP2);
    Graph::SetViewPort(0, 300, 60, 349, false);
    Graph::ClearViewPort();
    Graph::SetTextStyle(Graph::SmallFont, Graph::HorizDir, 4);
    Graph::SetColor(Graph::LightGray);
    Graph::SetTextJustify(Graph::RightText, Graph::TopText);
    Graph::OutTextXY(17, 0, " x:");
    Graph::OutTextXY(17, 11, "x':");
    Graph::OutTextXY(17, 22, " y:");
    Graph::OutTextXY(17, 33, "y':");
    Graph::SetTextJustify(Graph::LeftText, Graph::TopText);
    Graph::SetColor(Graph::White);
    // The box's own corners, ordered already: with the drag's start kept
    // fixed, holdX/holdY is the top left corner and no longer the start, so
    // pairing it with the pointer read a box dragged up or left as empty.
    ReadoutValue(0, holdX);
    ReadoutValue(11, lastXX);
    ReadoutValue(22, holdY);
    ReadoutValue(33, lastYY);
    Graph::SetViewPort(VP2.x1, VP2.y1, VP2.x2, VP2.y2, VP2.Clip);
}

void SaveArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    Mouse::HideMouse();
    s1 = Take(x1, y1, x1, y2);
    s2 = Take(x1, y1, x2, y1);
    s3 = Take(x2, y1, x2, y2);
    s4 = Take(x1, y2, x2, y2);
    Mouse::ShowMouse();
}

void ReplaceArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    Mouse::HideMouse();
    PutBack(s1, x1, y1);
    PutBack(s2, x1, y1);
    PutBack(s3, x2, y1);
    PutBack(s4, x1, y2);
    Mouse::ShowMouse();
}

void writelines(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    Graph::SetFillStyle(Graph::SolidFill, Graph::LightGray);
    Graph::Bar(x1, y1, x1, y2);
    Graph::Bar(x1, y1, x2, y1);
    Graph::Bar(x2, y1, x2, y2);
    Graph::Bar(x1, y2, x2, y2);
}

void ReplaceFinalWindow() { ReplaceArea(holdX, holdY, lastXX, lastYY); }

}  // namespace Frame
