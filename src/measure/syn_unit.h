// SPDX-License-Identifier: GPL-3.0-or-later
// syn_unit: the synchronous gate. The waterfall records only the listening
// periods of a scheduled contact: open for openval sample blocks, closed for
// closeval, and so on, from the moment the set-up window is confirmed.
#pragma once

#include <cstdint>

#include "platform/Rtl.h"

namespace syn_unit {

// The module's shared state with its start values.
struct State {
    std::int16_t opengate = 0, closegate = 0;  // blocks left of the open and the closed period
    Rtl::PStr<5> openstr, closestr;            // the counts as typed in the set-up window
    bool lftwindo = false;                     // the open-count field has the focus
    bool done = false;                         // the set-up window is finished
};
inline State state;

// Puts all the module's state back to its start values.
void ResetState();

inline auto& opengate = state.opengate;
inline auto& closegate = state.closegate;
inline auto& openstr = state.openstr;
inline auto& closestr = state.closestr;
inline auto& lftwindo = state.lftwindo;
inline auto& done = state.done;

// The gate state for this sample block; advances the counters. With either
// count below 1 the gate is open and nothing counts.
bool ckDelayWindow();
// The "Synchronous Setup" window over the top left corner: runs until OK,
// Clr All, Enter or Esc, then loads the counters. Capture must be stopped
// around it.
void Process();
// Counters from the counts, and the field texts from the counts.
void SetUpDelayWindow();
// Both fields drawn again with their texts, and the focus frame.
void WriteVal();
// The dotted yellow frame inside the field that has the focus.
void FocusRect();
// One click of the window (consumed) and one key.
void WhatMouseArea();
// The key: Esc empties both fields and ends, Enter ends, Tab moves the
// focus, digits, '.' and Backspace edit the focused field.
void WhatKey();

}  // namespace syn_unit
