// SPDX-License-Identifier: GPL-3.0-or-later
// dbscale: the S/N readout with its peak hold and history trace, the S/N
// task menu (Peak, Average, Normal, BndLimit, Exit), and the band-limit
// lines with the pointer frequency readouts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Rtl.h"

namespace dbscale {

// The module's shared state with its start values.
struct State {
    // ---- S/N readout and task
    Rtl::PStr<5> oldpeak;               // text of the highest S/N held
    std::int16_t lastSN = 0;            // previous value of the history trace
    std::int16_t tn = 0;                // menu choice: 0 Exit, 1 Peak, 2 Average, 3 Normal, 4 BndLimit
    bool mous = false, key = false;     // the choice came from the pointer / the keyboard
    std::int16_t Uverpos = 0;           // start row of the last pointer range
    std::int16_t start = 0, endof = 0;  // the chosen waterfall lines, inclusive

    // ---- band-limit lines
    std::int16_t lastMouseXleft = 30, lastMouseXright = 600;  // screen x of the lines
    std::int16_t Aloc = 0;                                    // x of the last left click, the offset's reference
};
inline State state;

// Puts all the module's state back to its start values (the saved images are freed).
void ResetState();

inline auto& oldpeak = state.oldpeak;
inline auto& lastSN = state.lastSN;
inline auto& tn = state.tn;
inline auto& mous = state.mous;
inline auto& key = state.key;
inline auto& Uverpos = state.Uverpos;
inline auto& start = state.start;
inline auto& endof = state.endof;
inline auto& lastMouseXleft = state.lastMouseXleft;
inline auto& lastMouseXright = state.lastMouseXright;
inline auto& Aloc = state.Aloc;

// ---- S/N readout
// The S/N figure of the line just drawn (the held peak with peak hold on,
// "??" for a text longer than four), and the history trace when it is on.
void WriteSN();
// The history trace's row for S/N text s at the current line: a bar from the
// right edge, or a step from the last value, with the reference dots.
void siglvl(std::string_view s);
// The header's S/N caption: "S/N=" in normal mode, else "S/N" with the mode's mark.
void SNCaption();

// ---- the S/N task
// N or the SN button: the menu with capture stopped, the choice carried out,
// the caption redrawn on both pages, capture started again.
void SNtask();
// Waits for a click or a key and takes the menu choice from it.
void KeyOrMouse();
// Up and Down move the highlight (starting on Peak); Enter takes it.
void MakeKeyChoice();
// The row under the click (Exit when none) in yellow for half a second.
void ServiceClick();
// "ON" or "OFF" at the menu's right edge on row b.
void OnOff(bool a, std::int16_t b);
// Exit: the screen under the menu put back.
void EndIt();
// Peak: the hold switched over and emptied, the caption's mark redrawn.
void SetPeak();
// Average: the history bars on the right, a range chosen by the way the
// menu was used (a drag after a click, keys after a key), its mean shown.
void SetAvg();
// Normal: peak hold and the band limits off, the hold emptied.
void SetNormal();
// BndLimit: the band-limit lines switched on (their columns saved) or off.
void SetBndLimit();
// The S/N caption with its mode mark, drawn on both pages.
void UpdateBothPages();
// The Average range by a drag over the history bars, drawn red as it grows.
void SetRangeWithMouse();
// The Average range by keys: the start with Up/Down/PgUp/PgDn until Home,
// Esc or Enter, then the end until Enter, the hand marker beside the bars.
void SetRangeWithKey();
// The hand marker's image taken from the pointer's shape, and room for the
// screen under it.
void GethandANDmemforsnipitANDhand();
// The marker moved from line `last` to the range's start, its bar blue.
void PositionStartPointer(std::int16_t last);
// The marker moved from line `last` to the range's end, the range's bars blue.
void PositionEndPointer(std::int16_t last);
// The mean S/N of lines start..endof in the menu's place, until a click or a key.
void DoTheAvg();
// The mean's text: the truncated mean cut to 2 characters, then " db".
std::string MeanText(long double sum, std::int16_t count);

// ---- band-limit lines
// Screen x to hertz on the waterfall, and the offset between two columns.
std::int16_t PixelToFreq(std::int16_t x);
std::int16_t PixelOffset(std::int16_t x1, std::int16_t x2);

// BndLimit on: both lines at their start columns (30 and 600), the columns
// under them saved and the lines drawn.
void getbndlinemem();
// The screen under the left / right line put back.
void eraseleftbndlines();
void eraserightbndlines();
// The column under the left / right line saved before it is drawn.
void getleftlines();
void getrightlines();
// The left line drawn in yellow, the right one in white.
void makeleftbndlinesagain();
void makerightbndlinesagain();
// The left / right line taken off and its saved column freed.
void freeleftbndlinemem();
void freerightbndlinemem();
// The screen clear: band limits off, the saved columns dropped unseen.
void dropbndlinemem();
// The bracket around every change of the picture under the lines (only
// with bndlimit): lines off with the pointer hidden, then back on.
void TakeOffBndLines();
void PutBackBndLines();

// A left click on the waterfall: its frequency in the header (with BndLimit,
// the left line moved there and the band's lower edge).
void freq();
// A right click: the offset from the last left click (with BndLimit, the
// right line moved there and the band's upper edge).
void freqoffset();
// A left line moved to x at or past the right one pushes the right one along.
void CkBndLinesRelativeToEachOther(std::int16_t x);

}  // namespace dbscale
