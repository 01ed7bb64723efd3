// SPDX-License-Identifier: GPL-3.0-or-later
// cheatun: the partial call lookup. The operator types the fragments of a
// call sign copied off the air; every call sign of the station list holding
// all of them is listed, the stations already worked in another colour.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Rtl.h"

namespace cheatun {

// The module's shared state with its start values.
struct State {
    Rtl::PStr<11> s2, origcall;  // the typed pattern, ended by one blank
    Rtl::PStr<10> displaycall;   // the pattern as shown, "_" for each blank
    Rtl::PStr<10> group1;        // the pattern's fragments
    Rtl::PStr<6> group2, group3, group4;
    Rtl::PStr<10> call;         // the call sign under test
    Rtl::PStr<80> s;            // the current line of the list
    std::int16_t callcnt = -1;  // slot of the last match shown on this page
    bool good = false;          // the call sign matches
    bool Det1 = false;          // a match in this pass
    bool HvWorked = false;      // the call sign is in the worked list
    bool FirstChoice = false;   // EME.WS was opened in this pass
    bool WrkdOpen = false;      // WORKED.TXT is open
    bool done = false;          // close the dialog (with nucall: a new entry)
    bool nucall = false;        // the operator asked for a new pattern
    char ch = 0;                // the last key read
    Rtl::HeapBlock sp;          // the screen under the dialog
    std::uint32_t size = 0;
    Rtl::TextFile listfile, workedfile;
};
inline State state;

// Puts all the module's state back to its start values.
void ResetState();

inline auto& s2 = state.s2;
inline auto& origcall = state.origcall;
inline auto& displaycall = state.displaycall;
inline auto& group1 = state.group1;
inline auto& group2 = state.group2;
inline auto& group3 = state.group3;
inline auto& group4 = state.group4;
inline auto& call = state.call;
inline auto& s = state.s;
inline auto& callcnt = state.callcnt;
inline auto& good = state.good;
inline auto& Det1 = state.Det1;
inline auto& HvWorked = state.HvWorked;
inline auto& FirstChoice = state.FirstChoice;
inline auto& WrkdOpen = state.WrkdOpen;
inline auto& done = state.done;
inline auto& nucall = state.nucall;
inline auto& ch = state.ch;
inline auto& sp = state.sp;
inline auto& size = state.size;

// The whole dialog: capture stopped, the screen under it saved, pattern,
// searches and paging, then the screen, the waterfall viewport, colour 7
// and capture back.
void start();
// Pattern entry into s2/origcall and displaycall.
void ListPartial();
// Splits s2 at its blanks into group1..group4.
void Ck4spaces();
// Tests `call` against the fragments; a match counts in callcnt.
void CallCompare();
// One search of EME.WS (a call in the first 10 characters of a line) or of
// zorva.txt (up to 8 ten-character fields a line).
void compareEME_WS();
void compareZORVA();
// WORKED.TXT opened when it is there; WrkdOpen tells.
void OpenWorkedFile();
// HvWorked set when `call` is a whole line of WORKED.TXT, searched from
// its start.
void CompareToWorkedList();
// WORKED.TXT closed if it was open.
void CloseWorkedFile();
// Shows `call` in slot callcnt.
void PlaceTheCall();
// The page is full: "...", a key, then a fresh page with the current call.
void Callcnt39();
// "-file end-" in the next slot.
void capitoff();
// The operator's next key: Esc closes, Backspace asks for a new pattern.
void what();
// " no match " in red in the entry box.
void NoMatch();
// The dialog's raised box with the entry and list frames and their captions.
void MakeDialog();
// The screen under the dialog saved (too little memory is a run-time error).
void SaveSpot();
// The screen under the dialog put back, the waterfall viewport and colour 7
// set again.
void ReplaceSpot();
// A pass started afresh (no match, no list opened, no slot used, not done)
// on the whole screen's viewport.
void Setthings();

}  // namespace cheatun
