// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse: the pointer state and the routines every part of the program uses
// to show, hide, read, confine, shape and move the pointer.
#pragma once

#include <array>
#include <cstdint>

namespace Mouse {

// Button bits of MouseButtons and MouseClickButton.
constexpr std::uint16_t MouseLeftButton = 1;
constexpr std::uint16_t MouseRightButton = 2;
constexpr std::uint16_t MouseCenterButton = 4;

// Graphics pointer shapes.
constexpr std::int16_t MouseStandard = 0;
constexpr std::int16_t MouseUpArrow = 1;
constexpr std::int16_t MouseDownArrow = 2;
constexpr std::int16_t MouseLeftArrow = 3;
constexpr std::int16_t MouseRightArrow = 4;
constexpr std::int16_t MouseCheckMark = 5;
constexpr std::int16_t MouseUpHand = 6;
constexpr std::int16_t MouseDownHand = 7;
constexpr std::int16_t MouseLeftHand = 8;
constexpr std::int16_t MouseRightHand = 9;
constexpr std::int16_t MouseStopHand = 10;
constexpr std::int16_t MouseHourGlass = 11;
constexpr std::int16_t MouseDiagCross = 12;
constexpr std::int16_t MouseRectCross = 13;
constexpr std::int16_t MouseRectBox = 14;
constexpr std::int16_t MouseTargetCross = 15;
constexpr std::int16_t MouseTargetCircle = 16;
constexpr std::int16_t MouseTargetBox = 17;
constexpr std::int16_t MouseQuestionMark = 18;

// A graphics pointer as the driver's set-shape call takes it: 16 words of
// screen mask, 16 words of pointer mask (row 0 first, bit 15 leftmost),
// then the hot spot.
struct MaskType {
    std::array<std::uint16_t, 32> Mask;
    std::int16_t HotX;
    std::int16_t HotY;
};
static_assert(sizeof(MaskType) == 68);

extern const std::array<MaskType, 19> MouseGCursor;

struct MouseDataRec {
    std::int16_t MouseHideX1 = -1, MouseHideY1 = -1, MouseHideX2 = -1, MouseHideY2 = -1;
    // The rectangle the pointer is confined to.
    std::int16_t MouseAreaX1 = 0, MouseAreaY1 = 0, MouseAreaX2 = 639, MouseAreaY2 = 199;
    std::int16_t MouseGShape = 0, MouseTShape = 0;  // current graphics and text shape
    bool TextMouse = false;                         // text video mode
    bool MouseSpinerOn = false;
};

// The pointer state with its start values.
struct State {
    bool MouseDriver = false;     // the driver hook is installed
    bool MouseInstalled = false;  // the driver answered its reset
    std::int16_t MouseError = 0x7FFF;
    std::int16_t MouseType = 0;    // buttons reported by the reset
    std::int16_t MouseState = -1;  // 0 shown, negative hidden
    bool MouseVisible = false;
    std::int16_t MouseX = 0, MouseY = 0;
    std::uint16_t MouseButtons = 0;
    bool MouseClicked = false;
    std::uint16_t MouseClickButton = 0;
    std::int16_t ClickMouseX = 0, ClickMouseY = 0;

    MouseDataRec M;
    MaskType CurMouseMask{};  // the current graphics pointer
    std::int16_t MouseTextWidth = 8, MouseTextHeight = 8;
    std::int16_t MaxCrtX = 80, MaxCrtY = 25;  // text columns and rows
    bool ZeroMouse = false;                   // coordinates start at 0 (graphics modes)
};
inline State state;

// Puts all the module's state back to its start values.
void ResetState();

inline auto& MouseDriver = state.MouseDriver;
inline auto& MouseInstalled = state.MouseInstalled;
inline auto& MouseError = state.MouseError;
inline auto& MouseType = state.MouseType;
inline auto& MouseState = state.MouseState;
inline auto& MouseVisible = state.MouseVisible;
inline auto& MouseX = state.MouseX;
inline auto& MouseY = state.MouseY;
inline auto& MouseButtons = state.MouseButtons;
inline auto& MouseClicked = state.MouseClicked;
inline auto& MouseClickButton = state.MouseClickButton;
inline auto& ClickMouseX = state.ClickMouseX;
inline auto& ClickMouseY = state.ClickMouseY;
inline auto& M = state.M;
inline auto& CurMouseMask = state.CurMouseMask;
inline auto& MouseTextWidth = state.MouseTextWidth;
inline auto& MouseTextHeight = state.MouseTextHeight;
inline auto& MaxCrtX = state.MaxCrtX;
inline auto& MaxCrtY = state.MaxCrtY;
inline auto& ZeroMouse = state.ZeroMouse;

// The unit's start-up: installs MouseExit and initialises the pointer.
void InitUnit();
// The pointer's state reset and the driver asked for: MouseInstalled when
// it answers, MouseType its number of buttons, and the position read.
void InitMouse();
// The pointer's start values and its area from the video mode (text cells
// or the graphics screen); the drawn pointer's images freed.
void InitMouseMode();
// MouseX, MouseY from the driver, or the middle of the area without one.
void InitMousePos();
// Show and hide nest: the pointer shows again once every HideMouse has had
// its ShowMouse; without a driver the program draws it.
void ShowMouse();
void HideMouse();
// The driver's position and buttons into MouseX, MouseY and MouseButtons; a
// new press sets MouseClicked with its button and place.
void ReadMouse();
// The pointer moved to (x, y), kept within its area.
void SetMousePosition(std::int16_t x, std::int16_t y);
// The area the pointer may move in.
void SetMouseArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// The driver's graphics pointer set to shape 0..18 (9 the right hand, all
// others the arrow); nothing without a driver.
void MouseGraphicCursor(std::int16_t shape);
// The page the driver draws the pointer on.
void SetMousePage(std::uint16_t page);
// The exit procedure: hides the pointer, releases the drawn pointer's images.
void MouseExit();

}  // namespace Mouse
