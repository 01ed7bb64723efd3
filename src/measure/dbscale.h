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
    Rtl::PStr<5> oldpeak;       // text of the highest S/N held
    std::int16_t lastSN = 0;    // previous value of the history trace
    std::int16_t tn = 0;        // menu choice: 0 Exit, 1 Peak, 2 Average, 3 Normal, 4 BndLimit
    bool mous = false, key = false;  // the choice came from the pointer / the keyboard
    std::int16_t Uverpos = 0;   // start row of the last pointer range
    std::int16_t start = 0, endof = 0;  // the chosen waterfall lines, inclusive

    // ---- band-limit lines
    std::int16_t lastMouseXleft = 30, lastMouseXright = 600;  // screen x of the lines
    std::int16_t Aloc = 0;      // x of the last left click, the offset's reference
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
void WriteSN();
void siglvl(std::string_view s);
// The header's S/N caption: "S/N=" in normal mode, else "S/N" with the mode's mark.
void SNCaption();

// ---- the S/N task
void SNtask();
void KeyOrMouse();
void MakeKeyChoice();
void ServiceClick();
void OnOff(bool a, std::int16_t b);
void EndIt();
void SetPeak();
void SetAvg();
void SetNormal();
void SetBndLimit();
void UpdateBothPages();
void SetRangeWithMouse();
void SetRangeWithKey();
void GethandANDmemforsnipitANDhand();
void PositionStartPointer(std::int16_t last);
void PositionEndPointer(std::int16_t last);
void DoTheAvg();
// The mean's text: the truncated mean cut to 2 characters, then " db".
std::string MeanText(long double sum, std::int16_t count);

// ---- band-limit lines
// Screen x to hertz on the waterfall, and the offset between two columns.
std::int16_t PixelToFreq(std::int16_t x);
std::int16_t PixelOffset(std::int16_t x1, std::int16_t x2);

void getbndlinemem();
void eraseleftbndlines();
void eraserightbndlines();
void getleftlines();
void getrightlines();
void makeleftbndlinesagain();
void makerightbndlinesagain();
void freeleftbndlinemem();
void freerightbndlinemem();
// The screen clear: band limits off, the saved columns dropped unseen.
void dropbndlinemem();
// The bracket around every change of the picture under the lines (only
// with bndlimit): lines off with the pointer hidden, then back on.
void TakeOffBndLines();
void PutBackBndLines();

void freq();
void freqoffset();
void CkBndLinesRelativeToEachOther(std::int16_t x);

}  // namespace dbscale
