// SPDX-License-Identifier: GPL-3.0-or-later
// TextScreen: the PC's 80 x 25 colour text screen as character and
// attribute cells, with the Crt window the program writes into. A backend
// that shows it (the terminal) switches it on; otherwise Crt's text goes
// straight to standard output. Internal to the platform.
#pragma once

#include <cstdint>
#include <string_view>

namespace TextScreen {

constexpr int kColumns = 80, kRows = 25;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;  // low nibble foreground, bits 4-6 background, bit 7 blink
};

struct Position {
    int column = 0, row = 0;  // 0-based, on the whole screen
};

// Blank light grey on black, the window the whole screen, the cursor home.
void Reset();
void Activate(bool on);
bool Active();

// Window(x1, y1, x2, y2) in screen columns and rows from 1; a window that
// does not fit the screen is ignored. The cursor goes to its top left.
void SetWindow(int x1, int y1, int x2, int y2);
// Cursor inside the window, from (1, 1); outside the window: ignored.
void GotoXY(int x, int y);

// Blanks the window in `attr` and homes the cursor.
void Clear(std::uint8_t attr);
// Code page 437 text at the cursor: CR, LF, backspace and bell act as on
// the PC; a line that reaches the window's right edge wraps, and a line
// feed below its bottom scrolls the window up, the new row blank in `attr`.
void Write(std::string_view text, std::uint8_t attr);

const Cell& At(int column, int row);  // 0-based
Position Cursor();
// Grows with every change, for a backend that redraws only what changed.
std::uint64_t Generation();

}  // namespace TextScreen
