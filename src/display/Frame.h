// SPDX-License-Identifier: GPL-3.0-or-later
// Frame: a light grey box dragged over the screen with the pointer. Over
// the waterfall it selects rows whose audio can be exported; the measuring
// box shows the coordinates of its corners. The strips under the outline
// are saved before it is drawn and put back before it moves.
#pragma once

#include <cstdint>

#include "platform/Graph.h"
#include "platform/Rtl.h"

namespace Frame {

// The module's state with its start values.
struct State {
    // The box's corners; after each move (holdX, holdY) is the top left.
    std::int16_t holdX = 0, holdY = 0, lastXX = 0, lastYY = 0;
    // The screen under the left, top, right and bottom edge.
    Rtl::HeapBlock s1, s2, s3, s4;
    Rtl::HeapBlock s1234;     // the header band while the measuring box is in use
    std::int16_t task = 0;    // 0 selection, 1 measuring box, 2 selection with the gate set
    Graph::ViewPortType VP2;  // the viewport around the corner readout
};
inline State state;

// Puts the module's state back to its start values (saved strips are released).
void ResetState();

inline auto& holdX = state.holdX;
inline auto& holdY = state.holdY;
inline auto& lastXX = state.lastXX;
inline auto& lastYY = state.lastYY;
inline auto& s1 = state.s1;
inline auto& s2 = state.s2;
inline auto& s3 = state.s3;
inline auto& s4 = state.s4;
inline auto& s1234 = state.s1234;
inline auto& task = state.task;
inline auto& VP2 = state.VP2;

// tsk 0: a selection box over the waterfall; 1: the measuring box over the
// whole screen; 2: the selection box while the synchronous gate is set.
void FrameMaker(std::int16_t tsk);
// One drag; a box more than 10 rows high sets SaveWAV, WAVstart and WAVend.
// The box stays on the screen.
void MakeBox();
// The selection box while the gate is set: MakeBox again as long as a
// button is still held.
void Syncbox();
// The measuring mode: boxes until one is drawn with the right button (or a
// right click comes between boxes); the header band is put back after it.
void PreTestBox();
// The boxes themselves, each with its corner readout, taken off again; C
// between boxes puts the saved header band back. Nothing without a driver.
void TestBox();
// The corner readout of the measuring box, at the bottom left.
void XYparams();
// The screen under the four edges of the box (x1, y1)-(x2, y2) saved / put
// back, the pointer hidden meanwhile.
void SaveArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void ReplaceArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// The outline, light grey.
void writelines(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// Takes the last box off the screen.
void ReplaceFinalWindow();

}  // namespace Frame
