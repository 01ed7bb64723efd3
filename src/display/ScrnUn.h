// ScrnUn: the run screen's pointer handler.
#pragma once

#include <array>
#include <cstdint>

namespace ScrnUn {

// The pointer's allowed area on entry to keycombo (x1, y1, x2, y2), put back on exit.
inline std::array<std::int16_t, 4> WhereMouseArea{};

// Serves one pending click: a header click becomes a panel command in
// MouseFlg, a waterfall click a measurement; after a tall selection box it
// waits for F2 to confirm its audio export. Called while the run loop waits.
void keycombo();
// Sets MouseFlg from ClickMouseX, ClickMouseY (the header hit map) and clears the click.
void WhatFunction();
// Discards every key waiting in the keyboard queue.
void ClrKybdQueue();

}  // namespace ScrnUn
