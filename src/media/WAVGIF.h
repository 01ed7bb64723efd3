// SPDX-License-Identifier: GPL-3.0-or-later
// WAVGIF: the file browser. Lists the pictures and recordings of the current
// directory side by side, shows a picture, or plays a recording back
// through the waterfall.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Rtl.h"

namespace WAVGIF {

// The module's shared state with its start values.
struct State {
    // The listed names without extension, entries 1..56; entry 0 unused.
    std::array<Rtl::PStr<8>, 57> GIFarray{}, WAVarray{};
    std::int16_t GIFRecNr = 0, WAVRecNr = 0;  // entries filled

    // The highlighted entry: column 1..4 (pictures 1-28, 29-56, recordings
    // 1-28, 29-56), line 1..28, the column's left edge and the row's top.
    std::int16_t ColNr = 1, LineNr = 1;
    std::int16_t BarX = 70, curVpos = 65;
    // The previous highlight, removed on a move and restored after a viewing.
    std::int16_t lastCol = 1, lastlineNr = 1, lastBarX = 70, lastcurVpos = 65;

    std::uint16_t HiLiteColor = 4, NormBakGnd = 7, TextColor = 15, NormTextColor = 1;

    bool first = true;   // no highlight placed since the browser opened
    bool abort = false;  // the operator asked to leave the browser
    char ch = 0;         // 13 open the entry; 61 (F3) and 32 (Space) during playback
    Rtl::PStr<8> thefile;
    bool Done = false;       // playback ended and the operator left it
    bool F4but = false;      // the panel's F3 button was clicked during playback
    std::int16_t depth = 0;  // a click in a column above this y hits an entry
};
inline State state;

// Puts all the module's state back to its start values.
void ResetState();

inline auto& GIFarray = state.GIFarray;
inline auto& WAVarray = state.WAVarray;
inline auto& GIFRecNr = state.GIFRecNr;
inline auto& WAVRecNr = state.WAVRecNr;
inline auto& ColNr = state.ColNr;
inline auto& LineNr = state.LineNr;
inline auto& BarX = state.BarX;
inline auto& curVpos = state.curVpos;
inline auto& lastCol = state.lastCol;
inline auto& lastlineNr = state.lastlineNr;
inline auto& lastBarX = state.lastBarX;
inline auto& lastcurVpos = state.lastcurVpos;
inline auto& HiLiteColor = state.HiLiteColor;
inline auto& NormBakGnd = state.NormBakGnd;
inline auto& TextColor = state.TextColor;
inline auto& NormTextColor = state.NormTextColor;
inline auto& first = state.first;
inline auto& abort = state.abort;
inline auto& ch = state.ch;
inline auto& thefile = state.thefile;
inline auto& Done = state.Done;
inline auto& F4but = state.F4but;
inline auto& depth = state.depth;

// The browser from opening to closing; on return the colour level is what
// it was, FFTcum is zeroed, the screen cleared and the pointer free.
void WorkWavGif();

// ---- the list
// The list's colours and first position, the screen cleared and laid out.
void SetVariables();
// The browser's bars, captions and hints.
void PageLayout();
// The pictures (columns 1-2) and the recordings (columns 3-4) of the
// current directory listed.
void ReadGIFfile();
void ReadWAVfile();
// Waits for Enter, a double click or an abort, starting in the first
// column that has files.
void SelectFile();
// Keys, in the list and during playback.
void WhatKey();
// Clicks in the list.
void CkTheMouse();
// 1: one more block a line, 2: one fewer; kept within 1..64.
void Integrate_2(std::int16_t direction);
// The name of a column's entry (columns 1-2 pictures, 3-4 recordings).
Rtl::PStr<8> NameAt(std::int16_t col, std::int16_t line);

// ---- viewing and playback
// The highlighted picture shown in the viewer.
void ViewGIFfile();
// The highlighted recording played on the run screen, or the error message
// when it cannot be opened or is not one of ours.
void ViewWAVfile();
// Playback from the recording's first sample again, on an empty waterfall.
void Restart();
// Clicks on the run screen's panel during playback.
void WAVmouse();
// The hint line under the waterfall during playback.
void SpaceBarAtBottom();
// One 700 Hz beep of 300 ms.
void beep1();
// Three beeps and "(ERROR !! - Try another...", for five seconds.
void ErrorMessage();

}  // namespace WAVGIF
