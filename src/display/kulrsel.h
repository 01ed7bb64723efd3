// SPDX-License-Identifier: GPL-3.0-or-later
// kulrsel: the Az/El panel's colours chosen on the setup page: a palette
// strip, a small preview of the panel and a list of the fields to colour.
#pragma once

#include <cstdint>

namespace kulrsel {

// The module's shared state with its start values.
struct State {
    std::int16_t selkulr = 0;  // the colour last clicked
    std::int16_t tn = 1;       // field: 1 background, 2 data, 3 header, 4 done
    bool done = false;         // the customisation is finished
    bool NewField = false;     // the last click chose a field, not a colour
    bool Mowse = false;        // the first field was chosen with the pointer
    bool Key = false;          // ... or with the keys
    bool kulrmode = false;     // set by the setup page while this runs: CUST shown pressed
};
inline State state;

// Puts all the module's state back to its start values.
void ResetState();

inline auto& selkulr = state.selkulr;
inline auto& tn = state.tn;
inline auto& done = state.done;
inline auto& NewField = state.NewField;
inline auto& Mowse = state.Mowse;
inline auto& Key = state.Key;
inline auto& kulrmode = state.kulrmode;

// The strip, the preview and the field list, drawn with the setup page.
void CustomizeDisplay();
// The interaction behind the CUST button: a field, then colours for it,
// until Done.
void startCustomize();

// The 16 colours from x 320, 15 pixels apart, y 155-170.
void ColorLine();
// The preview of the Az/El panel in bkulr, ltrkulr and datkulr.
void MakeAzElFrame();
// The field list, all items black; HiliteNewField draws item tn yellow.
void WhatField();
void HiliteNewField();
// The first field choice, by the pointer or by Up/Down and Enter.
void ServiceClick();
// By keys: the highlight from Background, Up/Down around the list, Enter
// takes it; Done ends the interaction.
void MakeKeyChoice();
// Waits for one click inside the panel: a colour, a field, or help.
void whatkulur();
// The field under the pointer's row becomes tn.
void NewFieldChange();
// selkulr to the field tn, and the preview again.
void ChangeField();
// Help line WP of KVL.HLP in a box over the buttons; redraws the buttons after.
void ReadHelpLine(std::int16_t WP);

}  // namespace kulrsel
