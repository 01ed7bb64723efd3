// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse: the pointer through the mouse driver, or drawn by the program
// itself (MOUSESUB) when no driver answers.
#include "pointer/Mouse.h"

#include <algorithm>

#include "platform/Bios.h"
#include "platform/MouseDrv.h"
#include "platform/Rtl.h"
#include "pointer/DPMIMOUS.h"
#include "pointer/MOUSESUB.h"

namespace Mouse {

namespace {

constexpr MaskType Arrow = {{0x9FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF, 0x807F, 0x803F, 0x801F, 0x800F, 0x80FF,
                             0x887F, 0x987F, 0xFC3F, 0xFC3F, 0xFE3F, 0x0000, 0x2000, 0x3000, 0x3800, 0x3C00, 0x3E00,
                             0x3F00, 0x3F80, 0x3FC0, 0x3E00, 0x3600, 0x2300, 0x0300, 0x0180, 0x0180, 0x0000},
                            1,
                            0};

constexpr MaskType RightHand = {{0xFFFF, 0xF1FF, 0xE0FF, 0xC0FF, 0x81FF, 0x0001, 0x0000, 0x0000, 0x0000, 0x0001, 0x000F,
                                 0x001F, 0x001F, 0x003F, 0x803F, 0xC03F, 0x0000, 0x0000, 0x0E00, 0x1200, 0x2400, 0x4C00,
                                 0x4FFE, 0x5001, 0x6FFE, 0x4820, 0x4FE0, 0x4840, 0x4FC0, 0x6880, 0x3F80, 0x0000},
                                15,
                                7};

// State no other module uses.
struct Local {
    Rtl::ExitProcedure ExitSave = nullptr;  // the exit procedure MouseExit chains to
};
Local local;
auto& ExitSave = local.ExitSave;

// Low limit first, then high: a reversed area gives its high edge.
std::int16_t Limit(std::int16_t v, std::int16_t low, std::int16_t high) {
    if (v < low) v = low;
    if (v > high) v = high;
    return v;
}

}  // namespace

void ResetState() {
    state = {};
    local = {};
}

// Only the arrow and the right hand are ever selected; the other shapes
// keep the arrow.
const std::array<MaskType, 19> MouseGCursor = {Arrow, Arrow, Arrow, Arrow, Arrow, Arrow, Arrow, Arrow, Arrow, RightHand,
                                               Arrow, Arrow, Arrow, Arrow, Arrow, Arrow, Arrow, Arrow, Arrow};

void InitUnit() {
    CurMouseMask = MouseGCursor[MouseStandard];
    MouseState = -1;
    MouseVisible = false;
    ExitSave = Rtl::ExitProc;
    Rtl::ExitProc = MouseExit;
    InitMouse();
}

void InitMouse() {
    HideMouse();
    MouseInstalled = false;
    MouseDriver = false;
    MouseType = 0;
    MouseState = -1;
    InitMouseMode();
    MouseError = DPMIMOUS::DPMIMouseInstall();
    if (MouseError != 0) return;
    MouseDriver = true;
    std::int16_t buttons = 0;
    MouseInstalled = MouseDrv::Reset(buttons) == -1;
    MouseType = buttons;
    InitMousePos();
}

void InitMouseMode() {
    M.MouseGShape = 0;
    M.MouseTShape = 0;
    MouseVisible = false;
    MouseX = 0;
    MouseY = 0;
    MouseButtons = 0;
    MouseClicked = false;
    MouseClickButton = 0;
    ClickMouseX = 0;
    ClickMouseY = 0;
    M.MouseHideX1 = M.MouseHideY1 = M.MouseHideX2 = M.MouseHideY2 = -1;
    M.MouseAreaX1 = 0;
    M.MouseAreaY1 = 0;
    M.MouseAreaX2 = 639;
    M.MouseAreaY2 = 199;
    MouseTextWidth = 8;
    MouseTextHeight = 8;
    // A BIOS area holding 0 meant the standard 80 x 25.
    MaxCrtX = Bios::TextColumns() != 0 ? Bios::TextColumns() : 80;
    MaxCrtY = Bios::TextRowsLess1() != 0 ? Bios::TextRowsLess1() + 1 : 25;
    const std::int16_t mode = Bios::VideoMode();
    if (mode < 4 || mode == 7) {
        M.TextMouse = true;
        ZeroMouse = false;
        M.MouseAreaX2 = static_cast<std::int16_t>(MaxCrtX * MouseTextWidth);
        M.MouseAreaY2 = static_cast<std::int16_t>(MaxCrtY * MouseTextHeight);
    } else {
        M.TextMouse = false;
        ZeroMouse = true;
        if (mode == 15 || mode == 16) M.MouseAreaY2 = 349;
        if (mode == 17 || mode == 18) M.MouseAreaY2 = 479;
    }
    MOUSESUB::ReleaseSimMouse();
}

void InitMousePos() {
    if (MouseInstalled) {
        std::uint16_t buttons = 0;
        MouseDrv::GetPosition(MouseX, MouseY, buttons);
    } else {
        MouseX = static_cast<std::int16_t>(M.MouseAreaX2 / 2);
        MouseY = static_cast<std::int16_t>(M.MouseAreaY2 / 2);
    }
    MOUSESUB::OldImageX = 0;
    MOUSESUB::OldImageY = 0;
    MOUSESUB::SimMouseX = 0;
    MOUSESUB::SimMouseY = 0;
}

void ShowMouse() {
    if (MouseState < 0) ++MouseState;
    else MouseState = 0;
    if (MouseInstalled) {
        if (MouseState == 0) MouseVisible = true;
        MouseDrv::Show();
    } else if (MouseState == 0) {
        // Drawn only once the count is back at 0; a shown pointer is moved
        // to MouseX, MouseY. ShowSimMouse sets MouseVisible.
        MOUSESUB::ShowSimMouse();
    }
}

void HideMouse() {
    const bool was_visible = MouseVisible;
    if (MouseState > -32767) --MouseState;
    MouseVisible = false;
    if (MouseInstalled) MouseDrv::Hide();
    else if (was_visible) MOUSESUB::HideSimMouse();
}

void ReadMouse() {
    if (!MouseInstalled) return;
    std::int16_t x = 0, y = 0;
    std::uint16_t buttons = 0;
    MouseDrv::GetPosition(x, y, buttons);
    MouseX = x;
    MouseY = y;
    // A press is recorded, a release is not; a second button added to a
    // held one is a new press.
    if (buttons != MouseButtons && buttons != 0) {
        MouseClickButton = buttons;
        ClickMouseX = x;
        ClickMouseY = y;
        MouseClicked = true;
    }
    MouseButtons = buttons;
}

void SetMousePosition(std::int16_t x, std::int16_t y) {
    MouseX = Limit(x, M.MouseAreaX1, M.MouseAreaX2);
    MouseY = Limit(y, M.MouseAreaY1, M.MouseAreaY2);
    // The driver is told the unlimited position and keeps its own limits.
    if (MouseInstalled) MouseDrv::SetPosition(x, y);
}

void SetMouseArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    M.MouseAreaX1 = x1;
    M.MouseAreaY1 = y1;
    M.MouseAreaX2 = x2;
    M.MouseAreaY2 = y2;
    const bool was_visible = MouseVisible;
    if (was_visible) HideMouse();
    if (MouseInstalled) {
        MouseDrv::SetHorizontalLimits(x1, x2);
        MouseDrv::SetVerticalLimits(y1, y2);
    }
    if (was_visible) ShowMouse();
}

void MouseGraphicCursor(std::int16_t shape) {
    if (!MouseInstalled) return;
    shape = std::clamp<std::int16_t>(shape, 0, 18);
    M.MouseGShape = shape;
    CurMouseMask = MouseGCursor[static_cast<std::size_t>(shape)];
    const bool was_visible = MouseVisible;
    if (was_visible) HideMouse();
    MouseDrv::SetGraphicsShape(CurMouseMask.HotX, CurMouseMask.HotY, CurMouseMask.Mask);
    if (was_visible) ShowMouse();
}

void SetMousePage(std::uint16_t page) {
    if (MouseInstalled) MouseDrv::SetDisplayPage(static_cast<std::int16_t>(page));
}

void MouseExit() {
    Rtl::ExitProc = ExitSave;
    if (MouseVisible) HideMouse();
    MOUSESUB::ReleaseSimMouse();
}

}  // namespace Mouse
