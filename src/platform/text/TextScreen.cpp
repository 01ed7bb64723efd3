// SPDX-License-Identifier: GPL-3.0-or-later
// The text screen's cells and its window, as the Crt unit drove them.
#include "platform/text/TextScreen.h"

#include <algorithm>
#include <array>

namespace TextScreen {
namespace {

// The writers keep the cursor inside these edges, so a cell written at the cursor is always on the
// screen.
struct Window {
    int left = 0, top = 0, right = kColumns - 1, bottom = kRows - 1;  // 0-based, inclusive
};

std::array<Cell, kColumns * kRows> cells;
Window window;
Position cursor;  // absolute
bool active = false;
std::uint64_t generation = 0;

// Row by row: column 5 of row 2 is cell 2 * 80 + 5 = 165. Nothing is range-checked, so callers
// must pass 0..79 and 0..24.
Cell& CellAt(int column, int row) { return cells[static_cast<std::size_t>(row * kColumns + column)]; }

void ScrollUp(std::uint8_t attr) {
    // Top row first, so that each row is read before it is overwritten. A window one row high
    // skips the loop and is only blanked.
    for (int row = window.top; row < window.bottom; ++row)
        for (int column = window.left; column <= window.right; ++column) CellAt(column, row) = CellAt(column, row + 1);
    for (int column = window.left; column <= window.right; ++column) CellAt(column, window.bottom) = {' ', attr};
}

// The column stays as it is; only CR or a wrap returns it to the left edge.
void LineFeed(std::uint8_t attr) {
    if (cursor.row < window.bottom) ++cursor.row;
    else ScrollUp(attr);
}

}  // namespace

void Reset() {
    cells.fill(Cell{});
    window = Window{};
    cursor = Position{};
    // Counted on, not zeroed, so that a reset also shows as a change.
    ++generation;
}

void Activate(bool on) {
    active = on;
    ++generation;
}

bool Active() { return active; }

void SetWindow(int x1, int y1, int x2, int y2) {
    if (x1 < 1 || y1 < 1 || x1 > x2 || y1 > y2 || x2 > kColumns || y2 > kRows) return;
    window = {x1 - 1, y1 - 1, x2 - 1, y2 - 1};
    cursor = {window.left, window.top};
    ++generation;
}

void GotoXY(int x, int y) {
    // Limits are relative to the window: with columns 10..20 (0-based), x may be 1..11, and 11
    // lands on column 20.
    if (x < 1 || y < 1 || x > window.right - window.left + 1 || y > window.bottom - window.top + 1) return;
    cursor = {window.left + x - 1, window.top + y - 1};
    ++generation;
}

void Clear(std::uint8_t attr) {
    for (int row = window.top; row <= window.bottom; ++row)
        for (int column = window.left; column <= window.right; ++column) CellAt(column, row) = {' ', attr};
    cursor = {window.left, window.top};
    ++generation;
}

void Write(std::string_view text, std::uint8_t attr) {
    for (char c : text) {
        switch (c) {
        case '\a': break;  // the bell: no speaker behind this screen
        // Moves without erasing, and stops at the window's left edge.
        case '\b': cursor.column = std::max(window.left, cursor.column - 1); break;
        case '\r': cursor.column = window.left; break;
        case '\n': LineFeed(attr); break;
        default:
            CellAt(cursor.column, cursor.row) = {static_cast<std::uint8_t>(c), attr};
            // The wrap comes at once, so filling the bottom right cell already scrolls the window.
            if (++cursor.column > window.right) {
                cursor.column = window.left;
                LineFeed(attr);
            }
        }
    }
    ++generation;
}

// A reference to the live cell: later writes show through it.
const Cell& At(int column, int row) { return CellAt(column, row); }
Position Cursor() { return cursor; }
std::uint64_t Generation() { return generation; }

}  // namespace TextScreen
