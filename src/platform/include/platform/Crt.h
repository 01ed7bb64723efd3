// SPDX-License-Identifier: GPL-3.0-or-later
// Crt: the keyboard and the text screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Crt {

// ---------------------------------------------------------------- keyboard

// True when a keystroke is queued; consumes nothing.
bool KeyPressed();
// The next character, waiting if none. A key without a character comes as
// two calls: character 0, then its BIOS scan code.
char ReadKey();

// Ctrl-Break never ends the program; the flag is kept because the program
// switches it off at start-up.
inline bool CheckBreak = true;

// Platform only. Keyboard flag and text screen as at power-on: CheckBreak
// on, light grey on black.
void Reset();

// ---------------------------------------------------------------- text screen

constexpr std::int16_t CO80 = 3;
void TextMode(std::int16_t mode);
// Output window, in screen columns and rows from 1 (80 x 25): GotoXY,
// ClrScr, wrapping and scrolling then work inside it. It acts on the
// machine's own text screen (the terminal backend); text written straight
// to standard output always has the whole screen.
void Window(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2);
void ClrScr();
void GotoXY(std::uint8_t x, std::uint8_t y);
void TextColor(std::uint8_t colour);
void TextBackground(std::uint8_t colour);
void Write(std::string_view text);
void WriteLn(std::string_view text = {});
// Reads a line from the terminal; returns an empty line at once when
// standard input is not a terminal.
void ReadLn(std::string& line);

// ---------------------------------------------------------------- time

void Delay(std::uint16_t ms);

}  // namespace Crt
