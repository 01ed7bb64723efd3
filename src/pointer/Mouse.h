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
constexpr std::int16_t MouseRightHand = 9;

inline bool MouseDriver = false;      // the driver hook is installed
inline bool MouseInstalled = false;   // the driver answered its reset
inline std::int16_t MouseError = 0x7FFF;
inline std::int16_t MouseType = 0;    // buttons reported by the reset
inline std::int16_t MouseState = -1;  // 0 shown, negative hidden
inline bool MouseVisible = false;
inline std::int16_t MouseX = 0, MouseY = 0;
inline std::uint16_t MouseButtons = 0;
inline bool MouseClicked = false;
inline std::uint16_t MouseClickButton = 0;
inline std::int16_t ClickMouseX = 0, ClickMouseY = 0;

// The unit's start-up: installs MouseExit and initialises the pointer.
void InitUnit();
void InitMouse();
void InitMouseMode();
void InitMousePos();
void ShowMouse();
void HideMouse();
void ReadMouse();
void SetMousePosition(std::int16_t x, std::int16_t y);
void SetMouseArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void MouseGraphicCursor(std::int16_t shape);
void SetMousePage(std::uint16_t page);

}  // namespace Mouse
